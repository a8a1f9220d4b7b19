#include "dictionary/text_ids.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace tagwright::dictionary {
namespace {

TEST(TagKeyNumber, AcceptsOnlyTheWayKeysAreWritten) {
  struct Case {
    std::string_view tag;
    int expected;
  };
  const Case cases[] = {
      {"1", 1},   {"35", 35},   {"912", 912}, {"999", 999}, {"0", NOT_A_TAG_KEY}, {"035", NOT_A_TAG_KEY},
      {"1000", NOT_A_TAG_KEY}, {"", NOT_A_TAG_KEY}, {"-1", NOT_A_TAG_KEY}, {"3a", NOT_A_TAG_KEY},
      {" 35", NOT_A_TAG_KEY}, {"35 ", NOT_A_TAG_KEY},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.tag));
    EXPECT_EQ(tag_key_number(c.tag), c.expected);
  }
}

}  // namespace
}  // namespace tagwright::dictionary
