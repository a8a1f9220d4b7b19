/*
 * Checks group_layout, which gives every parsed field a GroupPlace: its depth, which entry of how
 * many it begins, whether that entry lacks its delimiter, and any count's stated and found values.
 * Groups are found from dictionaries' definitions of count tag, delimiter tag and member tags.
 * drawn turns a layout into one line, so each case compares a single string. The cases cover
 * nesting, counts that disagree with what is found, counts that are not numbers, two delimiters
 * for one count, lists of dictionaries in which the first definition wins, and self-nesting
 * without deep recursion.
 */
#include "checks/group_layout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dictionary/standard_dictionary.h"
#include "parser/parse_message.h"

namespace tagwright::checks {
namespace {

// The layout written out field by field: ">" per level of depth, the tag, "[n/m]" where entry n
// of m begins ("!" when it lacks its delimiter), "(stated=found)" on a count ("?" for a count
// that is not a number).
std::string drawn(const parser::FieldList& fields, const std::vector<GroupPlace>& layout) {
  std::string out;
  for (std::size_t i = 0; i < fields.size(); ++i) {
    // at() throws if the layout is shorter than the fields, so the test fails instead of reading
    // past the end.
    const GroupPlace& place = layout.at(i);
    if (!out.empty()) out += ' ';
    out += std::string(static_cast<std::size_t>(place.depth), '>');
    out += fields[i].tag;
    // Entry 0 means the field does not begin an entry.
    if (place.entry != 0) {
      out += "[" + std::to_string(place.entry) + "/" + std::to_string(place.entries) + "]";
      if (place.lacks_delimiter) out += '!';
    }
    if (place.count) {
      // An empty stated value means the count was not a number. For example, "453=two|448=A" draws
      // as "453(?=1)".
      out += "(" + (place.count->stated ? std::to_string(*place.count->stated) : std::string("?")) + "=" +
             std::to_string(place.count->found) + ")";
    }
  }
  return out;
}

std::string laid_out(std::string_view text, DictionaryList dictionaries) {
  const parser::FixMessage message = parser::parse_message(text);
  const std::vector<GroupPlace> layout = group_layout(message.fields, dictionaries);
  // One place per field is expected. drawn would throw on fewer places and ignore extra ones.
  EXPECT_EQ(layout.size(), message.fields.size());
  return drawn(message.fields, layout);
}

// Parties (453, entries begin with 448) with party sub-IDs nested (802, begin with 523), and
// market data entries (268) that begin with 269, or with 279 in some messages.
dictionary::FixDictionary parties_and_market_data() {
  dictionary::FixDictionary dictionary;
  // The order is count tag, delimiter tag, then member tags. Listing 802 among the members is what
  // lets sub-IDs nest inside a party entry.
  dictionary.add_group({453, 448, {448, 447, 452, 802}});
  dictionary.add_group({802, 523, {523, 803}});
  dictionary.add_group({268, 269, {269, 270}});
  // There are two definitions for 268. The "other delimiter" case shows the field right after the
  // count choosing which one applies.
  dictionary.add_group({268, 279, {279, 269, 270}});
  dictionary.add_group({1116, 1117, {1117, 1118}});
  return dictionary;
}

TEST(GroupLayout, EntriesDepthsAndCounts) {
  struct Case {
    const char* name;
    std::string_view text;
    std::string expected;
  };
  // In "nested group ends its parent too", 55 belongs neither to 802 nor to 453, so it closes both
  // and falls back to depth 0. In "count tag written otherwise", the text "0453" does not open a
  // group.
  const Case cases[] = {
      {"no group", "35=D|55=X", "35 55"},
      {"two entries", "453=2|448=A|447=D|452=1|448=B|447=D|452=3|55=X",
       "453(2=2) >448[1/2] >447 >452 >448[2/2] >447 >452 55"},
      {"nested group inside an entry", "453=1|448=A|802=2|523=x|803=1|523=y|803=2|447=D|55=X",
       "453(1=1) >448[1/1] >802(2=2) >>523[1/2] >>803 >>523[2/2] >>803 >447 55"},
      {"nested group ends its parent too", "453=1|448=A|802=1|523=x|55=X",
       "453(1=1) >448[1/1] >802(1=1) >>523[1/1] 55"},
      {"zero entries", "453=0|55=X", "453(0=0) 55"},
      {"zero stated, one found", "453=0|448=A|55=X", "453(0=1) >448[1/1] 55"},
      {"more entries than stated", "453=1|448=A|448=B|55=X", "453(1=2) >448[1/2] >448[2/2] 55"},
      {"fewer entries than stated", "453=3|448=A|447=D|55=X", "453(3=1) >448[1/1] >447 55"},
      {"cut short by the message end", "453=2|448=A|447=D", "453(2=1) >448[1/1] >447"},
      {"count not a number", "453=two|448=A|55=X", "453(?=1) >448[1/1] 55"},
      {"negative count", "453=-1|448=A", "453(?=1) >448[1/1]"},
      {"empty count", "453=|55=X", "453(?=0) 55"},
      {"delimiter missing at the start", "453=2|447=D|448=A|55=X", "453(2=2) >447[1/2]! >448[2/2] 55"},
      {"count as the last field", "55=X|453=1", "55 453(1=0)"},
      {"usual delimiter", "268=2|269=0|270=5|269=1|270=6|10=000", "268(2=2) >269[1/2] >270 >269[2/2] >270 10"},
      {"other delimiter named by the first field", "268=2|279=0|269=1|270=5|279=2|269=0|10=000",
       "268(2=2) >279[1/2] >269 >270 >279[2/2] >269 10"},
      {"count tag without a definition", "999=2|448=A", "999 448"},
      {"four-digit tags", "1116=1|1117=A|1118=D|55=X", "1116(1=1) >1117[1/1] >1118 55"},
      {"count tag written otherwise", "0453=1|448=A| 453=1|448=B", "0453 448 453(1=1) >448[1/1]"},
      {"group after a group", "453=1|448=A|268=1|269=0", "453(1=1) >448[1/1] 268(1=1) >269[1/1]"},
  };
  const dictionary::FixDictionary dictionary = parties_and_market_data();
  const dictionary::FixDictionary* dictionaries[] = {&dictionary};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(laid_out(c.text, dictionaries), c.expected);
  }
}

TEST(GroupLayout, NoDictionaryLeavesEveryFieldOutsideGroups) {
  // An empty dictionary list defines no group, so every field stays at depth 0 and no count is
  // read.
  EXPECT_EQ(laid_out("453=1|448=A|55=X", {}), "453 448 55");
}

// The venue's 453 holds only 448, so 447 leaves the group and the standard 453 is never used. The
// venue does not define 802, so the standard definition of 802 still applies.
TEST(GroupLayout, FirstDictionaryThatDefinesAGroupWins) {
  dictionary::FixDictionary venue;
  venue.add_group({453, 448, {448}});
  const dictionary::FixDictionary standard = parties_and_market_data();
  const dictionary::FixDictionary* dictionaries[] = {&venue, &standard};
  EXPECT_EQ(laid_out("453=1|448=A|447=D|802=1|523=x", dictionaries), "453(1=1) >448[1/1] 447 802(1=1) >523[1/1]");
}

// The inner 453 is not opened again. It stays a depth-1 field of the outer entry, and the second
// 448 becomes entry 2 of the outer count, giving (1=2).
TEST(GroupLayout, GroupNestedInItselfIsNotOpenedAgain) {
  dictionary::FixDictionary dictionary;
  dictionary.add_group({453, 448, {448, 453}});
  const dictionary::FixDictionary* dictionaries[] = {&dictionary};
  EXPECT_EQ(laid_out("453=1|448=A|453=1|448=B|55=X", dictionaries), "453(1=2) >448[1/2] >453 >448[2/2] 55");

  // A long run of such counts is laid out without recursing once per field.
  std::string text = "453=1|448=A";
  for (int i = 0; i < 100000; ++i) text += "|453=1";
  const parser::FixMessage message = parser::parse_message(text);
  const std::vector<GroupPlace> layout = group_layout(message.fields, dictionaries);
  // A depth of 1 at the end shows that none of the 100000 inner counts opened a group.
  EXPECT_EQ(layout.back().depth, 1);
}

TEST(GroupLayout, StandardDictionaryLaysOutRealMessages) {
  // This is a one-element list holding the standard FIX 4.4 dictionary.
  const dictionary::FixDictionary* fix44[] = {dictionary::standard_dictionary(dictionary::FixVersion::fix44).get()};
  // A NewOrderSingle with two parties, and an incremental refresh whose entries begin with 279.
  EXPECT_EQ(laid_out("8=FIX.4.4|35=D|11=A1|453=2|448=BRK|447=D|452=1|448=TRD|447=D|452=11|55=IBM|54=1", fix44),
            "8 35 11 453(2=2) >448[1/2] >447 >452 >448[2/2] >447 >452 55 54");
  EXPECT_EQ(laid_out("8=FIX.4.4|35=X|268=2|279=0|269=0|270=10.5|271=100|279=2|269=1|270=10.6|10=000", fix44),
            "8 35 268(2=2) >279[1/2] >269 >270 >271 >279[2/2] >269 >270 10");
}

}  // namespace
}  // namespace tagwright::checks
