/*
 * Checks check_message: missing_required lists the tags a message type's definition requires but
 * the message lacks at its top level, and fields inside group entries do not count. The first
 * dictionary defining the type decides what is required, and failed() is true when framing is
 * wrong or a field is missing.
 */
#include "checks/message_checks.h"

#include <gtest/gtest.h>

#include <vector>

#include "dictionary/standard_dictionary.h"
#include "parser/parse_message.h"

namespace tagwright::checks {
namespace {

// NewOrderSingle requiring ClOrdID (11), Symbol (55) and Side (54), with parties (453) whose
// entries may hold a Symbol too.
dictionary::FixDictionary orders() {
  dictionary::FixDictionary dictionary;
  dictionary.add_message({"D", "NewOrderSingle", {35, 11, 55, 54}});
  // A Symbol inside a party entry cannot stand in for the order's own Symbol.
  dictionary.add_group({453, 448, {448, 55}});
  return dictionary;
}

// Parses the text and returns only the tags reported missing.
std::vector<int> missing(std::string_view text, DictionaryList dictionaries) {
  return check_message(parser::parse_message(text), dictionaries).missing_required;
}

TEST(MessageChecks, MissingRequiredFields) {
  struct Case {
    const char* name;
    std::string_view text;
    std::vector<int> missing;
  };
  const Case cases[] = {
      {"all there", "35=D|11=A|55=IBM|54=1", {}},
      {"order kept", "35=D|54=1", {11, 55}},
      {"inside a group does not count", "35=D|11=A|453=1|448=X|55=IBM|54=1", {55}},
      {"after a group counts", "35=D|11=A|453=1|448=X|54=1|55=IBM", {}},
      {"type not defined", "35=Z|1=x", {}},
      {"no type", "1=x", {}},
  };
  const dictionary::FixDictionary dictionary = orders();
  const dictionary::FixDictionary* dictionaries[] = {&dictionary};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(missing(c.text, dictionaries), c.missing);
  }
  // With no dictionaries, no type is defined, so nothing is missing.
  EXPECT_TRUE(missing("35=D", {}).empty());
}

TEST(MessageChecks, FirstDictionaryThatDefinesTheTypeWins) {
  dictionary::FixDictionary venue;
  venue.add_message({"D", "NewOrderSingle", {35, 1}});
  const dictionary::FixDictionary standard = orders();
  const dictionary::FixDictionary* dictionaries[] = {&venue, &standard};
  // The venue's definition requires 35 and 1, and it replaces the standard one entirely. 11 and 55
  // are therefore not reported, though both are absent.
  EXPECT_EQ(missing("35=D|54=1", dictionaries), std::vector<int>{1});
}

TEST(MessageChecks, FailedOnFramingOrMissingFields) {
  const dictionary::FixDictionary dictionary = orders();
  const dictionary::FixDictionary* dictionaries[] = {&dictionary};
  struct Case {
    std::string_view text;
    bool failed;
  };
  // The first two messages differ only in CheckSum, 031 against 032. The third lacks Side (54).
  const Case cases[] = {
      {"8=FIX.4.4|9=22|35=D|11=A|55=IBM|54=1|10=031|", false},
      {"8=FIX.4.4|9=22|35=D|11=A|55=IBM|54=1|10=032|", true},
      {"8=FIX.4.4|9=17|35=D|11=A|55=IBM|10=075|", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(check_message(parser::parse_message(c.text), dictionaries).failed(), c.failed);
  }
}

TEST(MessageChecks, StandardNewOrderSingleLacksWhatFix44Requires) {
  const dictionary::FixDictionary* fix44[] = {dictionary::standard_dictionary(dictionary::FixVersion::fix44).get()};
  // No SenderCompID, TransactTime or OrdType (FIX 4.4 leaves Symbol optional).
  const parser::FixMessage message = parser::parse_message(
      "8=FIX.4.4|9=60|35=D|56=B|34=2|52=20240101-00:00:00|11=A|54=1|10=000|");
  // Only these three tags are expected, in this order.
  EXPECT_EQ(check_message(message, fix44).missing_required, (std::vector<int>{49, 60, 40}));
}

}  // namespace
}  // namespace tagwright::checks
