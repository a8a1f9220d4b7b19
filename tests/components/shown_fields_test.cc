/*
 * Checks which FIX fields the detail view treats as common header or trailer fields and hides.
 * is_common_field_tag is tested on bare tag strings. shown_fields is tested on parsed messages: it
 * yields indices into the message's fields, and the helper below maps them back to tags so the
 * expected lists stay readable. Common fields are dropped only while the skip flag is set, and in
 * every other case each field is kept in its original order.
 */
#include "components/detail/shown_fields.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "parser/parse_message.h"

namespace tagwright::components::detail {
namespace {

TEST(IsCommonFieldTag, TheSevenHeaderAndTrailerTagsExactly) {
  struct Case {
    const char* tag;
    bool common;
  };
  // Matching is exact on the string as written: a leading zero ("08"), padding ("10 ", " 8"), the
  // empty tag and near neighbours such as "100" or "1" are all not common, and MsgType "35" is
  // never common.
  const Case cases[] = {
      {"8", true},   {"9", true},    {"10", true},  {"34", true},  {"49", true},  {"56", true},
      {"52", true},  {"35", false},  {"11", false}, {"08", false}, {"10 ", false}, {" 8", false},
      {"", false},   {"100", false}, {"5", false},  {"1", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("tag \"") + c.tag + "\"");
    EXPECT_EQ(is_common_field_tag(c.tag), c.common);
  }
}

// The tags of the shown fields, in order.
std::vector<std::string> shown_tags(const parser::FixMessage& message, bool skip) {
  std::vector<std::string> tags;
  // shown_fields returns positions into message.fields, so the tags are looked up there in the
  // order the indices come back.
  for (std::size_t i : shown_fields(message.fields, skip)) tags.emplace_back(message.fields[i].tag);
  return tags;
}

TEST(ShownFields, DropsCommonFieldsOnlyWhileSkipping) {
  struct Case {
    const char* name;
    const char* chunk;
    bool skip;
    std::vector<std::string> tags;
  };
  // Chunks use '|' between fields. A tag spelled differently, like "034", is kept because the
  // comparison is exact, while the trailing "10" is dropped. Every repeat of "49" is removed, not
  // just the first, leaving only "58".
  const Case cases[] = {
      {"everything while the flag is clear", "8=FIX.4.1|9=5|35=D|34=3|10=0|", false,
       {"8", "9", "35", "34", "10"}},
      {"header and trailer dropped, MsgType kept",
       "8=FIX.4.1|9=103|35=D|34=3|49=BANZAI|52=20121105-23:24:42|56=EXEC|11=13|54=1|10=062|", true,
       {"35", "11", "54"}},
      {"only common fields leave nothing", "8=FIX.4.1|9=1|34=1|49=A|52=x|56=B|10=0|", true, {}},
      {"tags written differently stay", "8=FIX.4.1|08=x|10 =y|034=z|10=0|", true, {"08", "10 ", "034"}},
      {"repeated common tags all dropped", "8=FIX.4.1|49=A|58=t|49=B|", true, {"58"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(shown_tags(parser::parse_message(c.chunk), c.skip), c.tags);
  }
}

}  // namespace
}  // namespace tagwright::components::detail
