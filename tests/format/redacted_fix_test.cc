/*
 * Tests redacted_fix, which puts *** in place of the value of each secret or caller-chosen tag in
 * delimited text, and counts the values it hid. Each case gives its own delimiter and extra tags.
 * Every other byte is expected to come through unchanged, including stray pieces, empty pieces and
 * NULs.
 */
#include "format/redacted_fix.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tagwright::format {
namespace {

using namespace std::string_literals;

TEST(RedactedFix, HidesTheValuesOfSecretAndChosenTagsAndKeepsEveryOtherByte) {
  struct Case {
    std::string what;
    std::string text;
    std::string delimiter;
    std::vector<std::string> more_tags;
    std::string expected;
    // Counts each replaced field, so a tag that appears twice counts twice.
    std::size_t hidden;
  };
  const std::vector<Case> cases = {
      {"each secret tag", "8=FIX.4.4|553=alice|554=pw|925=new|1402=enc|1404=encnew|96=raw|91=sec|10=123|", "|", {},
       "8=FIX.4.4|553=***|554=***|925=***|1402=***|1404=***|96=***|91=***|10=123|", 7},
      {"SOH delimited", "8=FIX.4.4\x01" "35=A\x01" "554=secret\x01" "10=001\x01", "\x01", {},
       "8=FIX.4.4\x01" "35=A\x01" "554=***\x01" "10=001\x01", 1},
      {"a longer delimiter", "8=FIX.4.4<SOH>554=pw<SOH>58=x<SOH>", "<SOH>", {},
       "8=FIX.4.4<SOH>554=***<SOH>58=x<SOH>", 1},
      {"a tag repeated", "554=a|58=b|554=c|", "|", {}, "554=***|58=b|554=***|", 2},
      // Tags are compared whole: 55 and 5540 are not 554, 1553 is not 553.
      {"prefixes and extensions", "55=IBM|5540=x|1553=y|155=z|554=p|", "|", {}, "55=IBM|5540=x|1553=y|155=z|554=***|", 1},
      {"a value holding '='", "554=a=b==|58=c=d|", "|", {}, "554=***|58=c=d|", 1},
      {"chosen tags", "8=FIX.4.4|1128=9|58=free text|55=IBM|", "|", {"1128", "58"},
       "8=FIX.4.4|1128=***|58=***|55=IBM|", 2},
      {"an empty value", "554=|58=x|", "|", {}, "554=***|58=x|", 1},
      {"no delimiter after the last field", "58=x|554=pw", "|", {}, "58=x|554=***", 1},
      {"a piece without '=' and an empty piece", "junk||554=pw|", "|", {}, "junk||554=***|", 1},
      {"no secret at all", "8=FIX.4.2|35=0|10=000|", "|", {}, "8=FIX.4.2|35=0|10=000|", 0},
      {"a NUL in another value", "58=a\0b|554=pw|"s, "|", {}, "58=a\0b|554=***|"s, 1},
  };
  for (const Case& each : cases) {
    // A delimiter longer than one byte, such as <SOH>, is passed as a string and splits the text
    // just like '|'.
    const RedactedFix redacted = redacted_fix(each.text, each.delimiter, each.more_tags);
    // each.what names the failing case, doing the job SCOPED_TRACE does in the other tests.
    EXPECT_EQ(redacted.text, each.expected) << each.what;
    EXPECT_EQ(redacted.hidden, each.hidden) << each.what;
  }
}

}  // namespace
}  // namespace tagwright::format
