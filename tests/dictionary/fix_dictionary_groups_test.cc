/*
 * Checks how FixDictionary::add_group merges several definitions of one count tag, as several
 * messages give them. The delimiter of the first definition stays the group's delimiter. Member
 * tags from later definitions are added without duplicates. Each different delimiter that a later
 * definition brings is recorded once by other_delimiters. A dictionary that has no group for a tag
 * reports no other delimiters.
 */
#include "dictionary/fix_dictionary.h"

#include <gtest/gtest.h>

#include <vector>

namespace tagwright::dictionary {
namespace {

// Definitions of one count tag, as several messages give them.
TEST(FixDictionaryGroups, LaterDefinitionsMergeMembersAndKeepOtherDelimiters) {
  struct Case {
    const char* name;
    std::vector<GroupDefinition> definitions;
    int delimiter;
    std::vector<int> members;
    std::vector<int> others;
  };
  const Case cases[] = {
      {"one definition", {{268, 269, {269, 270}}}, 269, {269, 270}, {}},
      {"same delimiter", {{268, 269, {269, 270}}, {268, 269, {269, 271}}}, 269, {269, 270, 271}, {}},
      {"other delimiter", {{268, 269, {269, 270}}, {268, 279, {279, 269, 270}}}, 269, {269, 270, 279}, {279}},
      {"each other delimiter once",
       {{124, 17, {17}}, {124, 32, {32, 17}}, {124, 32, {32}}, {124, 17, {17}}, {124, 37, {37}}},
       17,
       {17, 32, 37},
       {32, 37}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    FixDictionary dictionary;
    for (const auto& definition : c.definitions) dictionary.add_group(definition);
    const int count_tag = c.definitions.front().count_tag;
    const GroupDefinition* group = dictionary.group(count_tag);
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->delimiter_tag, c.delimiter);
    EXPECT_EQ(group->member_tags, c.members);
    EXPECT_EQ(dictionary.other_delimiters(count_tag), c.others);
  }
  EXPECT_TRUE(FixDictionary().other_delimiters(268).empty());
}

}  // namespace
}  // namespace tagwright::dictionary
