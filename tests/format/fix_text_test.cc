#include "format/fix_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "parser/parse_message.h"

namespace tagwright::format {
namespace {

using namespace std::string_literals;

TEST(FixText, EachFieldAsTagEqualsValueFollowedBySoh) {
  struct Case {
    std::string chunk;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {"8=FIX.4.4|35=0|10=000", "8=FIX.4.4\x01" "35=0\x01" "10=000\x01"},
      // A value keeps its own "=" and its inner blanks; an empty value stays empty.
      {"8=FIX.4.4|58=a=b  c|11=|10=1", "8=FIX.4.4\x01" "58=a=b  c\x01" "11=\x01" "10=1\x01"},
      // What the record skipped (an empty piece, a piece without "=") is not written.
      {"8=FIX.4.2||junk|35=D", "8=FIX.4.2\x01" "35=D\x01"},
      // The same tag twice is written twice, in order.
      {"8=FIX.4.2|58=one|58=two", "8=FIX.4.2\x01" "58=one\x01" "58=two\x01"},
      // A NUL is a byte of its value like any other: the fields after it are all written.
      {"8=FIX.4.4|58=x\0y|55=AFTER|10=1"s, "8=FIX.4.4\x01" "58=x\0y\x01" "55=AFTER\x01" "10=1\x01"s},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.chunk);
    EXPECT_EQ(fix_text(parser::parse_message(c.chunk)), c.expected);
  }
}

TEST(FixText, AMessageWithoutFieldsIsEmpty) { EXPECT_EQ(fix_text(parser::FixMessage()), ""); }

}  // namespace
}  // namespace tagwright::format
