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
