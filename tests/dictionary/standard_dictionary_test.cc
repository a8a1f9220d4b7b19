// The standard dictionaries against facts read by hand from the FIX repository files
// (fix_repo/FIX.x.y/Base/*.xml in jspurefix 5.11.4), not from the generator's output.

#include "dictionary/standard_dictionary.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>
#include <set>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "dictionary/standard_data.h"

namespace tagwright::dictionary {
namespace {

// The nine versions the table-wide tests walk; the data test also uses each one's enum value as
// its index into the generated tables.
constexpr FixVersion ALL_VERSIONS[] = {
    FixVersion::fix40, FixVersion::fix41,    FixVersion::fix42,    FixVersion::fix43, FixVersion::fix44,
    FixVersion::fix50, FixVersion::fix50sp1, FixVersion::fix50sp2, FixVersion::fixt11,
};

// Membership test for the tag lists a group or message holds; no order is assumed, so a linear
// find is used.
bool contains(const std::vector<int>& tags, int tag) { return std::find(tags.begin(), tags.end(), tag) != tags.end(); }

// Each row fixes one version's answer for one tag, so a generator mixing versions shows: 1137 is
// named from FIX.5.0 on but is empty under 4.2 and 4.4, and tag 22 reads IDSource in 4.2 yet
// SecurityIDSource in 4.3.
TEST(StandardDictionary, NamesFieldsAsEachVersionDoes) {
  struct Case {
    FixVersion version;
    int tag;
    std::string_view name;  // empty: the version does not define the tag
  };
  const Case cases[] = {
      {FixVersion::fix50sp2, 1137, "DefaultApplVerID"},
      {FixVersion::fixt11, 1137, "DefaultApplVerID"},
      {FixVersion::fix50, 1137, "DefaultApplVerID"},
      {FixVersion::fix42, 1137, ""},
      {FixVersion::fix44, 1137, ""},
      {FixVersion::fix50sp2, 1128, "ApplVerID"},
      {FixVersion::fixt11, 1128, "ApplVerID"},
      {FixVersion::fix44, 1128, ""},
      {FixVersion::fix42, 83, "RptSeq"},
      {FixVersion::fix44, 83, "RptSeq"},
      {FixVersion::fix44, 451, "NetChgPrevDay"},
      {FixVersion::fix50sp1, 451, "NetChgPrevDay"},
      {FixVersion::fix42, 451, ""},
      {FixVersion::fix44, 453, "NoPartyIDs"},
      {FixVersion::fix40, 35, "MsgType"},
      {FixVersion::fix40, 141, ""},
      // Names that changed between versions: FIX 4.3's own, not 4.2's or 4.4's.
      {FixVersion::fix42, 22, "IDSource"},
      {FixVersion::fix43, 22, "SecurityIDSource"},
      {FixVersion::fix43, 63, "SettlmntTyp"},
      {FixVersion::fix44, 63, "SettlType"},
      {FixVersion::fix43, 600, "LegSymbol"},
      // FIXT holds the session layer only.
      {FixVersion::fixt11, 8, "BeginString"},
      {FixVersion::fixt11, 98, "EncryptMethod"},
      {FixVersion::fixt11, 384, "NoMsgTypes"},
      {FixVersion::fixt11, 55, ""},
      {FixVersion::fixt11, 11, ""},
  };
  // The trace carries the version name and tag, so a failing expectation points to its row.
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(version_name(c.version)) + " " + std::to_string(c.tag));
    EXPECT_EQ(standard_dictionary(c.version)->field_name(c.tag), c.name);
  }
}

// Descriptions come out short even where the repository's Description is a long sentence or only
// repeats the name, and shared value lists reach other tags. An unlisted value, or a tag with no
// listed values such as 38, yields an empty string.
TEST(StandardDictionary, DescribesCodedValuesInShortReadableText) {
  struct Case {
    FixVersion version;
    int tag;
    std::string_view value;
    std::string_view description;
  };
  const Case cases[] = {
      {FixVersion::fix44, 39, "2", "Filled"},
      {FixVersion::fix44, 39, "1", "Partially filled"},
      {FixVersion::fix44, 59, "1", "Good Till Cancel (GTC)"},
      {FixVersion::fix42, 150, "E", "Pending replace"},  // its Description is a long explanation
      {FixVersion::fix40, 54, "1", "Buy"},
      {FixVersion::fix50sp2, 35, "D", "New order single"},  // its Description only repeats the name
      {FixVersion::fix50sp2, 1128, "9", "FIX50SP2"},
      {FixVersion::fixt11, 1137, "9", "FIX50SP2"},       // 1137 takes the values of 1128
      {FixVersion::fix50sp2, 372, "D", "New order single"},  // RefMsgType, those of MsgType
      {FixVersion::fix44, 39, "Z", ""},
      {FixVersion::fix44, 38, "1", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(version_name(c.version)) + " " + std::to_string(c.tag) + "=" + std::string(c.value));
    EXPECT_EQ(standard_dictionary(c.version)->value_description(c.tag, c.value), c.description);
  }
}

// Required tags come in wire order: the header's 8, 9, 35, 49, 56, 34, 52, then the body's, with
// the trailer's 10 last. FIX 4.2's list holds 21 and 55, while 4.4's holds neither.
TEST(StandardDictionary, NamesMessagesAndTheirRequiredTagsHeaderFirstTrailerLast) {
  struct Case {
    FixVersion version;
    std::string_view msg_type;
    std::string_view name;
    std::vector<int> required;
  };
  const Case cases[] = {
      {FixVersion::fix42, "D", "OrderSingle", {8, 9, 35, 49, 56, 34, 52, 11, 21, 55, 54, 60, 40, 10}},
      // Instrument and OrderQtyData are required components, but hold no required field.
      {FixVersion::fix44, "D", "NewOrderSingle", {8, 9, 35, 49, 56, 34, 52, 11, 54, 60, 40, 10}},
      {FixVersion::fix44, "d", "SecurityDefinition", {8, 9, 35, 49, 56, 34, 52, 320, 322, 323, 10}},
      {FixVersion::fixt11, "A", "Logon", {8, 9, 35, 49, 56, 34, 52, 98, 108, 1137, 10}},
      {FixVersion::fix50sp2, "A", "Logon", {8, 9, 35, 49, 56, 34, 52, 98, 108, 1137, 10}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(version_name(c.version)) + " " + std::string(c.msg_type));
    const MessageDefinition* message = standard_dictionary(c.version)->message(c.msg_type);
    // ASSERT ends the row before a null message would be dereferenced below.
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->name, c.name);
    EXPECT_EQ(message->required_tags, c.required);
  }
}

// The seven session messages exist in both FIXT.1.1 and FIX 5.0 SP2, but only SP2 holds
// application messages such as D; 8 is absent from FIXT as well.
TEST(StandardDictionary, FixtHoldsTheSessionMessagesOnly) {
  const auto fixt = standard_dictionary(FixVersion::fixt11);
  for (std::string_view msg_type : {"0", "1", "2", "3", "4", "5", "A"}) {
    SCOPED_TRACE(std::string(msg_type));
    EXPECT_NE(fixt->message(msg_type), nullptr);
    EXPECT_NE(standard_dictionary(FixVersion::fix50sp2)->message(msg_type), nullptr);
  }
  EXPECT_EQ(fixt->message_count(), 7u);
  EXPECT_EQ(fixt->message("D"), nullptr);
  EXPECT_EQ(fixt->message("8"), nullptr);
  EXPECT_NE(standard_dictionary(FixVersion::fix50sp2)->message("D"), nullptr);
}

// Nested groups stay apart: 453's list includes the nested count tag 802 but not 802's own 523 and
// 803, and 453 is not a member of itself.
TEST(StandardDictionary, GroupsKnowTheirDelimiterAndMembersNestedCountTagsIncluded) {
  struct Case {
    FixVersion version;
    int count_tag;
    int delimiter;
    std::vector<int> members;      // each must be a member
    std::vector<int> not_members;  // members of a nested group, or no part of the group
  };
  const Case cases[] = {
      {FixVersion::fix44, 453, 448, {448, 447, 452, 802}, {523, 803, 453}},
      {FixVersion::fix44, 802, 523, {523, 803}, {448}},
      {FixVersion::fix50sp2, 453, 448, {448, 447, 452, 802}, {523, 803}},
      {FixVersion::fix42, 78, 79, {79, 80}, {11}},
      {FixVersion::fix42, 73, 11, {11, 67, 78}, {79, 80}},  // NoOrders holds NoAllocs nested
      {FixVersion::fixt11, 384, 372, {372, 385, 1130, 1131}, {}},
      {FixVersion::fixt11, 627, 628, {628, 629, 630}, {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(version_name(c.version)) + " " + std::to_string(c.count_tag));
    const GroupDefinition* group = standard_dictionary(c.version)->group(c.count_tag);
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->delimiter_tag, c.delimiter);
    // Checked before front(), so an empty list fails instead of reading an element that does not
    // exist.
    ASSERT_FALSE(group->member_tags.empty());
    EXPECT_EQ(group->member_tags.front(), c.delimiter);
    for (int tag : c.members) EXPECT_TRUE(contains(group->member_tags, tag)) << tag;
    for (int tag : c.not_members) EXPECT_FALSE(contains(group->member_tags, tag)) << tag;
  }
  // A member tag such as 448 is no count tag, so group() returns null for it; FIXT has no party
  // group at all.
  EXPECT_EQ(standard_dictionary(FixVersion::fix44)->group(448), nullptr);
  EXPECT_EQ(standard_dictionary(FixVersion::fixt11)->group(453), nullptr);
}

// One count tag can head differently shaped groups in different messages; the dictionary keeps one
// delimiter and lists the rest through other_delimiters.
TEST(StandardDictionary, GroupsBegunByOtherFieldsInSomeMessagesKeepEveryBeginning) {
  struct Case {
    FixVersion version;
    int count_tag;
    std::set<int> beginnings;  // the delimiter and the other delimiters together
  };
  const Case cases[] = {
      {FixVersion::fix44, 268, {269, 279}},     // MDFullGrp begins with 269, MDIncGrp with 279
      {FixVersion::fix44, 124, {17, 32}},       // ExecsGrp with 17, ExecAllocGrp with 32
      {FixVersion::fix42, 146, {46, 55, 311}},  // News, QuoteRequest, SecurityDefinitionRequest
      {FixVersion::fix44, 453, {448}},
      {FixVersion::fix44, 802, {523}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(version_name(c.version)) + " " + std::to_string(c.count_tag));
    const GroupDefinition* group = standard_dictionary(c.version)->group(c.count_tag);
    ASSERT_NE(group, nullptr);
    const auto& others = standard_dictionary(c.version)->other_delimiters(c.count_tag);
    std::set<int> beginnings(others.begin(), others.end());
    // A set the same size as the list proves other_delimiters repeats no tag.
    EXPECT_EQ(beginnings.size(), others.size());
    // The main delimiter must not be listed again among the others; only after this check is it
    // added to form the full set of beginnings.
    EXPECT_EQ(beginnings.count(group->delimiter_tag), 0u);
    beginnings.insert(group->delimiter_tag);
    EXPECT_EQ(beginnings, c.beginnings);
    // Every beginning must also be a member, so a parser meeting 279 under 268 still treats it as
    // inside the group.
    for (int tag : beginnings) EXPECT_TRUE(contains(group->member_tags, tag)) << tag;
  }
}

// A second call must return the same pointer as the first, showing each version is cached, and
// source must spell the version as version_name does.
TEST(StandardDictionary, EachVersionIsBuiltOnceAndNamedForItsSource) {
  for (FixVersion version : ALL_VERSIONS) {
    SCOPED_TRACE(std::string(version_name(version)));
    const auto first = standard_dictionary(version);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(standard_dictionary(version), first);
    EXPECT_EQ(first->source, version_name(version));
    EXPECT_GT(first->field_count(), 0u);
  }
  // Later versions only add fields.
  EXPECT_LT(standard_dictionary(FixVersion::fix40)->field_count(), standard_dictionary(FixVersion::fix42)->field_count());
  EXPECT_LT(standard_dictionary(FixVersion::fix44)->field_count(),
            standard_dictionary(FixVersion::fix50sp2)->field_count());
}

// Every tag a message or group uses is a field of the same version, and every name reads as
// an identifier: a component's name or a stray text taken for a tag would show here.
TEST(StandardDictionary, MessagesAndGroupsUseOnlyFieldsOfTheirOwnVersion) {
  // Walks the raw generated tables rather than the dictionary's own lists, so every entry in the
  // data is checked through the public lookups.
  const auto& tables = standard_data::TABLES;
  for (FixVersion version : ALL_VERSIONS) {
    SCOPED_TRACE(std::string(version_name(version)));
    const auto dictionary = standard_dictionary(version);
    // The enum value indexes tables.versions directly, so the enum order and the table order must
    // agree.
    const auto& data = tables.versions[static_cast<int>(version)];
    for (std::size_t i = 0; i < data.field_count; ++i) {
      const std::string_view name = dictionary->field_name(static_cast<int>(data.fields[i].tag));
      ASSERT_FALSE(name.empty()) << data.fields[i].tag;
      // The cast to unsigned char keeps isalnum defined for bytes above 127; a name with a space,
      // dot or underscore fails here.
      EXPECT_TRUE(std::all_of(name.begin(), name.end(), [](char c) { return std::isalnum(static_cast<unsigned char>(c)); }))
          << name;
    }
    for (std::size_t i = 0; i < data.message_count; ++i) {
      const MessageDefinition* message = dictionary->message(tables.text(data.messages[i].msg_type));
      ASSERT_NE(message, nullptr);
      SCOPED_TRACE(message->msg_type);
      // At least four tags: the three header tags checked next plus the trailing checksum 10.
      ASSERT_GE(message->required_tags.size(), 4u);
      EXPECT_EQ(std::vector<int>(message->required_tags.begin(), message->required_tags.begin() + 3),
                (std::vector<int>{8, 9, 35}));
      EXPECT_EQ(message->required_tags.back(), 10);
      for (int tag : message->required_tags) EXPECT_FALSE(dictionary->field_name(tag).empty()) << tag;
    }
    for (std::size_t i = 0; i < data.group_count; ++i) {
      // Each group listed in the data must be found again by its count tag.
      const GroupDefinition* group = dictionary->group(static_cast<int>(data.groups[i].count_tag));
      ASSERT_NE(group, nullptr);
      EXPECT_FALSE(dictionary->field_name(group->count_tag).empty()) << group->count_tag;
      for (int tag : group->member_tags) EXPECT_FALSE(dictionary->field_name(tag).empty()) << group->count_tag << " " << tag;
    }
  }
}

// Four threads call standard_dictionary for one version at once, each writing only its own slot.
// Joining before the comparison makes the writes visible, and equal pointers show that one
// instance was built and shared.
TEST(StandardDictionary, ThreadsAskingAtOnceShareOneDictionary) {
  std::vector<std::shared_ptr<const FixDictionary>> seen(4);
  std::vector<std::thread> threads;
  for (auto& slot : seen) {
    threads.emplace_back([&slot] { slot = standard_dictionary(FixVersion::fix50sp1); });
  }
  for (auto& thread : threads) thread.join();
  for (const auto& dictionary : seen) EXPECT_EQ(dictionary, seen.front());
}

TEST(StandardDictionary, AboutTextCitesTheOriginAsTheDataAsks) {
  const std::string_view about = STANDARD_DATA_ABOUT;
  EXPECT_NE(about.find("http://www.fixprotocol.org"), std::string_view::npos);
  EXPECT_NE(about.find("\"Copyright FIX Protocol Limited\""), std::string_view::npos);
}

}  // namespace
}  // namespace tagwright::dictionary
