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

// The one call a parser makes per field answers what the three separate lookups do, for
// coded tags and plain ones, listed values and unlisted ones, and texts that are no tag.
TEST(FieldIds, AnswersWhatTheSeparateLookupsDo) {
  struct Case {
    std::string_view tag;
    std::string_view value;
  };
  const Case cases[] = {
      {"35", "D"}, {"35", "AE"}, {"35", "ZZ"}, {"54", "1"}, {"54", "9"}, {"150", "F"}, {"39", "2"},
      {"40", "2"}, {"59", "0"},  {"21", "1"},  {"98", "0"}, {"22", "4"}, {"55", "MSFT"}, {"9999", "1"},
      {"0", "1"},  {"x", ""},    {"", "A"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.tag) + "=" + std::string(c.value));
    const FieldIds ids = field_ids(c.tag, c.value);
    EXPECT_EQ(ids.tag_key, tag_key_number(c.tag));
    EXPECT_EQ(ids.tag_name, tag_name_id(ids.tag_key));
    EXPECT_EQ(ids.value_description, value_description_id(ids.tag_key, c.value));
  }
  EXPECT_EQ(text(field_ids("54", "1").value_description), "BUY");
  EXPECT_EQ(text(field_ids("35", "D").tag_name), "MsgType");
}

}  // namespace
}  // namespace tagwright::dictionary
