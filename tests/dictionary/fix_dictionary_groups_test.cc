#include "dictionary/fix_dictionary.h"

#include <gtest/gtest.h>

#include <vector>

namespace tagwright::dictionary {
namespace {

// Two definitions of one count tag, as two messages give them.
TEST(FixDictionaryGroups, SecondDefinitionMergesMembersAndKeepsItsOtherDelimiter) {
  struct Case {
    const char* name;
    GroupDefinition first;
    GroupDefinition second;
    int delimiter;
    std::vector<int> members;
    std::vector<int> others;
  };
  const Case cases[] = {
      {"same delimiter", {268, 269, {269, 270}, {}}, {268, 269, {269, 271}, {}}, 269, {269, 270, 271}, {}},
      {"other delimiter", {268, 269, {269, 270}, {}}, {268, 279, {279, 269, 270}, {}}, 269, {269, 270, 279}, {279}},
      {"others merged once", {124, 17, {17}, {32}}, {124, 32, {32, 17}, {17}}, 17, {17, 32}, {32}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FixDictionary dictionary;
    dictionary.add_group(c.first);
    dictionary.add_group(c.second);
    const GroupDefinition* group = dictionary.group(c.first.count_tag);
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->delimiter_tag, c.delimiter);
    EXPECT_EQ(group->member_tags, c.members);
    EXPECT_EQ(group->other_delimiter_tags, c.others);
  }
}

}  // namespace
}  // namespace tagwright::dictionary
