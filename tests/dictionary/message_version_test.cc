/*
 * Checks how message_version picks the FIX version whose standard dictionary describes a message.
 * For FIX.4.0 through FIX.5.0SP2 the BeginString alone decides. Under FIXT.1.1 the message's own
 * ApplVerID decides first, then the session's DefaultApplVerID passed as an ApplVerCode, and with
 * neither the version is FIX.5.0SP2. Text that is not in one of these exact forms gives no
 * version. The other tests tie ApplVerID codes to versions, pick out the seven session message
 * types, and check that version_name gives back the BeginString each version is read from.
 */
#include "dictionary/message_version.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <string_view>

namespace tagwright::dictionary {
namespace {

TEST(MessageVersion, ReadsBeginStringThenApplVerIdThenTheSessionDefault) {
  struct Case {
    std::string_view begin_string;
    std::string_view appl_ver_id;
    std::string_view default_appl_ver_id;
    std::optional<FixVersion> expected;
  };
  const Case cases[] = {
      {"FIX.4.0", "", "", FixVersion::fix40},
      {"FIX.4.1", "", "", FixVersion::fix41},
      {"FIX.4.2", "", "", FixVersion::fix42},
      {"FIX.4.3", "", "", FixVersion::fix43},
      {"FIX.4.4", "", "", FixVersion::fix44},
      {"FIX.4.4", "9", "7", FixVersion::fix44},  // ApplVerID means nothing before FIXT
      {"FIX.5.0", "", "", FixVersion::fix50},
      {"FIX.5.0SP1", "", "", FixVersion::fix50sp1},
      {"FIX.5.0SP2", "", "", FixVersion::fix50sp2},
      {"FIXT.1.1", "", "", FixVersion::fix50sp2},
      {"FIXT.1.1", "2", "", FixVersion::fix40},
      {"FIXT.1.1", "3", "", FixVersion::fix41},
      {"FIXT.1.1", "4", "", FixVersion::fix42},
      {"FIXT.1.1", "5", "", FixVersion::fix43},
      {"FIXT.1.1", "6", "", FixVersion::fix44},
      {"FIXT.1.1", "7", "", FixVersion::fix50},
      {"FIXT.1.1", "8", "", FixVersion::fix50sp1},
      {"FIXT.1.1", "9", "", FixVersion::fix50sp2},
      {"FIXT.1.1", "", "7", FixVersion::fix50},
      {"FIXT.1.1", "", "6", FixVersion::fix44},
      {"FIXT.1.1", "8", "6", FixVersion::fix50sp1},  // the message's own ApplVerID wins
      {"FIXT.1.1", "0", "", std::nullopt},           // FIX 2.7: no standard dictionary
      {"FIXT.1.1", "10", "9", std::nullopt},
      {"FIXT.1.1", "", "1", std::nullopt},
      {"FIXT.1.1", " 9", "", std::nullopt},
      {"FIX.4.5", "", "", std::nullopt},
      {"FIX.4.4 ", "", "", std::nullopt},
      {"fix.4.4", "", "", std::nullopt},
      {"FIXT.1.0", "9", "", std::nullopt},
      {"FIX.5.0SP3", "", "", std::nullopt},
      {"", "", "", std::nullopt},
      {"", "9", "9", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.begin_string) + " | " + std::string(c.appl_ver_id) + " | " +
                 std::string(c.default_appl_ver_id));
    // The session default is passed already coded by appl_ver_code, the form in which a record
    // keeps it.
    EXPECT_EQ(message_version(c.begin_string, c.appl_ver_id, appl_ver_code(c.default_appl_ver_id)), c.expected);
    // A reader that does not look for the ApplVerID where it is not read names the same version.
    if (!reads_appl_ver_id(c.begin_string)) {
      EXPECT_EQ(message_version(c.begin_string, "", appl_ver_code(c.default_appl_ver_id)), c.expected);
    }
  }
}

// A record keeps the session's DefaultApplVerID as a code: none, a version's, or another's.
TEST(MessageVersion, DefaultApplVerIdCodesKeepTheVersionTheyName) {
  struct Case {
    std::string_view value;
    std::optional<FixVersion> version;
  };
  const Case cases[] = {
      {"2", FixVersion::fix40},    {"6", FixVersion::fix44}, {"8", FixVersion::fix50sp1},
      {"9", FixVersion::fix50sp2}, {"1", std::nullopt},      {"10", std::nullopt},
      {" 9", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.value));
    // A value that names a known version codes as that version's code. Any other non-empty value,
    // such as "1", "10" or " 9", codes as other. code_version turns both other and none back into
    // no version.
    const ApplVerCode code = appl_ver_code(c.value);
    EXPECT_EQ(code, c.version ? version_code(*c.version) : ApplVerCode::other);
    EXPECT_EQ(code_version(code), c.version);
  }
  EXPECT_EQ(appl_ver_code(""), ApplVerCode::none);
  EXPECT_EQ(code_version(ApplVerCode::none), std::nullopt);
}

TEST(MessageVersion, SessionMessagesAreTheSevenAdministrativeTypes) {
  struct Case {
    std::string_view msg_type;
    bool session;
  };
  // The session types are "0" through "5" and "A", matched whole, so "00", "A " and lower-case "a"
  // are not session messages.
  const Case cases[] = {
      {"0", true},  {"1", true},  {"2", true},  {"3", true},   {"4", true},   {"5", true},  {"A", true},
      {"6", false}, {"8", false}, {"D", false}, {"a", false},  {"AA", false}, {"", false},  {"A ", false},
      {"00", false}, {"j", false},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.msg_type));
    EXPECT_EQ(is_session_message(c.msg_type), c.session);
  }
}

TEST(VersionName, NamesEachVersionAsItsBeginStringReads) {
  struct Case {
    FixVersion version;
    std::string_view name;
  };
  const Case cases[] = {
      {FixVersion::fix40, "FIX.4.0"},       {FixVersion::fix41, "FIX.4.1"},       {FixVersion::fix42, "FIX.4.2"},
      {FixVersion::fix43, "FIX.4.3"},       {FixVersion::fix44, "FIX.4.4"},       {FixVersion::fix50, "FIX.5.0"},
      {FixVersion::fix50sp1, "FIX.5.0SP1"}, {FixVersion::fix50sp2, "FIX.5.0SP2"}, {FixVersion::fixt11, "FIXT.1.1"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(version_name(c.version), c.name);
    // FIXT.1.1 is left out of the round trip: as a BeginString with nothing else it gives
    // FIX.5.0SP2, not itself.
    if (c.version != FixVersion::fixt11) {
      EXPECT_EQ(message_version(c.name, "", ApplVerCode::none), c.version) << c.name;
    }
  }
}

}  // namespace
}  // namespace tagwright::dictionary
