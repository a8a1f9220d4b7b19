#include "dictionary/fix_dictionary.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace tagwright::dictionary {
namespace {

// A text of `length` bytes that differs from its neighbours, so that an overlap shows.
std::string text_of(int tag, std::size_t length) {
  std::string text(length, static_cast<char>('a' + tag % 26));
  if (length > 0) text.front() = static_cast<char>('A' + tag % 26);
  return text;
}

// The dictionary copies every text it is given; copies of any length, however many, must
// read back unchanged and outlive both the originals and a move of the dictionary.
TEST(FixDictionaryTexts, EveryTextReadsBackWhateverItsLength) {
  const std::size_t lengths[] = {1, 7, 40, 1000, 4096, 4097, 9000, 3};
  FixDictionary original;
  std::vector<std::pair<int, std::string>> given;
  for (int tag = 1; tag <= 600; ++tag) {  // a dozen blocks and more
    std::string name = text_of(tag, lengths[static_cast<std::size_t>(tag) % std::size(lengths)]);
    original.add_field(tag, name);
    original.add_value(tag, name.substr(0, 2), name);
    given.emplace_back(tag, std::move(name));
  }
  FixDictionary dictionary = std::move(original);
  for (const auto& [tag, name] : given) {
    ASSERT_EQ(dictionary.field_name(tag), name) << tag;
    ASSERT_EQ(dictionary.value_description(tag, name.substr(0, 2)), name) << tag;
  }
  dictionary.add_field(9000, "AddedAfterTheMove");
  EXPECT_EQ(dictionary.field_name(9000), "AddedAfterTheMove");
  EXPECT_EQ(dictionary.field_name(1), given.front().second);
}

// A dictionary read from a file keeps its tables in a pool of its own; assigning one
// dictionary to another, either kind to either, must carry every entry over, leave none of
// the old ones, and take new ones after.
TEST(FixDictionaryTexts, AssignmentCarriesEveryEntryWhereverTheTablesLive) {
  const std::size_t NO_POOL = 0;
  const std::size_t pools[][2] = {{NO_POOL, 4096}, {4096, NO_POOL}, {4096, 1 << 20}, {NO_POOL, NO_POOL}};
  auto make = [](std::size_t pool) { return pool == NO_POOL ? FixDictionary() : FixDictionary(pool); };
  for (const auto& [from_pool, to_pool] : pools) {
    SCOPED_TRACE(std::to_string(from_pool) + " to " + std::to_string(to_pool));
    FixDictionary from = make(from_pool);
    for (int tag = 1; tag <= 2000; ++tag) {
      from.add_field(tag, text_of(tag, 12));
      from.add_value(tag, "Y", text_of(tag + 1, 30));
    }
    FixDictionary to = make(to_pool);
    to.add_field(5000, "Old");
    to = std::move(from);
    for (int tag = 1; tag <= 2000; ++tag) {
      ASSERT_EQ(to.field_name(tag), text_of(tag, 12)) << tag;
      ASSERT_EQ(to.value_description(tag, "Y"), text_of(tag + 1, 30)) << tag;
    }
    EXPECT_EQ(to.field_name(5000), "");
    to.add_value(7, "N", "NO");
    EXPECT_EQ(to.value_description(7, "N"), "NO");
    EXPECT_EQ(to.field_count(), 2000u);
  }
}

TEST(FixDictionaryTexts, ALongFirstTextLeavesRoomForShortOnes) {
  FixDictionary dictionary;
  const std::string long_text = text_of(1, 100000);
  dictionary.add_field(1, long_text);
  dictionary.add_field(2, "Side");
  dictionary.add_field(3, "Symbol");
  EXPECT_EQ(dictionary.field_name(1), long_text);
  EXPECT_EQ(dictionary.field_name(2), "Side");
  EXPECT_EQ(dictionary.field_name(3), "Symbol");
}

}  // namespace
}  // namespace tagwright::dictionary
