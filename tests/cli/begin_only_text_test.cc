/*
 * Tests that BeginOnlyText keeps the blocks it is given only while all of them together could
 * still be nothing but "8=FIX" begin strings and whitespace, Unicode spaces included. A begin
 * string may be split across blocks, as "8=F" then "IX". Any other byte, or a drop(), empties it,
 * and later blocks are not kept again.
 */
#include "cli/begin_only_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tagwright::cli {
namespace {

TEST(BeginOnlyText, KeepsTheTextOnlyWhileItMayBeOnlyBeginStringsAndWhitespace) {
  struct Case {
    std::string name;
    std::vector<std::string> blocks;
    std::string kept;
  };
  const std::vector<Case> cases = {
      {"begin strings and blanks", {"8=FIX \n", "8=F", "IX\t\r\n"}, "8=FIX \n8=FIX\t\r\n"},
      {"a Unicode space", {"8=FIX\xc2\xa0"}, "8=FIX\xc2\xa0"},
      {"a letter of a message", {"8=FIX \n", "8=FIX.4.4"}, ""},
      {"a delimiter", {"8=FIX^A"}, ""},
      {"a byte after it was let go of", {"8=FIX|", "8=FIX"}, ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    BeginOnlyText text;
    for (const std::string& block : c.blocks) text.add(block);
    EXPECT_EQ(text.text(), c.kept);
  }
  BeginOnlyText dropped;
  dropped.add("8=FIX ");
  dropped.drop();
  dropped.add("8=FIX ");
  EXPECT_EQ(dropped.text(), "");
}

}  // namespace
}  // namespace tagwright::cli
