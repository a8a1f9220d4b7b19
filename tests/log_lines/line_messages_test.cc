/*
 * Tests LineMessages, which is fed a log in pieces and reports each FIX message it cuts out
 * together with the text before it on its line, counting the other lines. read splits a log into
 * pieces of a given size, calls add for each, calls finish at the end, and collects the callback's
 * pairs in order. Each table case is checked at piece sizes 1, 2, 5 and 1000, so the result must
 * not depend on where the pieces break.
 */
#include "log_lines/line_messages.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

namespace tagwright::log_lines {
namespace {

struct Read {
  std::vector<std::pair<std::string, std::string>> messages;  // text, prefix
  std::uint64_t other_lines = 0;
};

// Reads `log` handed over `piece` bytes at a time.
Read read(const std::string& log, std::size_t piece) {
  Read result;
  LineMessages lines([&](std::string_view text, std::string_view prefix) {
    result.messages.emplace_back(std::string(text), std::string(prefix));
  });
  // substr clamps the last piece: a 7-byte log read with a piece of 5 gives 5 bytes, then 2.
  for (std::size_t at = 0; at < log.size(); at += piece) lines.add(std::string_view(log).substr(at, piece));
  // finish is needed for a message that ends the log without a line break, as in the second case.
  lines.finish();
  result.other_lines = lines.other_lines();
  return result;
}

struct LinesCase {
  const char* name;
  std::string log;
  std::vector<std::pair<std::string, std::string>> messages;
  std::uint64_t other_lines;
};

// A message keeps the line break when its line ends after it. In the third case, "boot", the stack
// trace line and the line after the CheckSum count as 3, while the blank and whitespace-only lines
// do not count.
const std::vector<LinesCase> CASES = {
    {"a message a line", "T1 IN 8=FIX.4.4|35=0|10=000|\nT2 8=FIX.4.4|35=1|10=001|\n",
     {{"8=FIX.4.4|35=0|10=000|\n", "T1 IN "}, {"8=FIX.4.4|35=1|10=001|\n", "T2 "}}, 0},
    {"no line break at the end", "T1 8=FIX.4.4|35=0|10=000|", {{"8=FIX.4.4|35=0|10=000|", "T1 "}}, 0},
    {"other lines between, blank ones not counted",
     "boot\nT1 8=FIX.4.4|35=0|10=000|\n\n  \r\n\tat Foo.bar(Foo.java:1)\n58=after the CheckSum\n",
     {{"8=FIX.4.4|35=0|10=000|\n", "T1 "}}, 3},
    {"pretty-printed", "T1 8=FIX.4.4|\n  35=0|\n  10=000|\n  58=after\n",
     {{"8=FIX.4.4|\n  35=0|\n  10=000|\n", "T1 "}}, 1},
    {"no CheckSum: the next line that is no field ends it",
     "T1 8=FIX.4.4|35=0|\n 58=more\nERROR x\n 58=stray\n",
     {{"8=FIX.4.4|35=0|\n 58=more\n", "T1 "}}, 2},
    {"no CheckSum: the next message ends it", "T1 8=FIX.4.4|35=0|\nT2 8=FIX.4.4|35=1|\n",
     {{"8=FIX.4.4|35=0|\n", "T1 "}, {"8=FIX.4.4|35=1|\n", "T2 "}}, 0},
    {"two messages on a line share its prefix", "T1 8=FIX.4.4|35=0|10=000|8=FIX.4.4|35=1|10=001|\n",
     {{"8=FIX.4.4|35=0|10=000|", "T1 "}, {"8=FIX.4.4|35=1|10=001|\n", "T1 "}}, 0},
    {"an 8=FIX inside a tag starts nothing", "T1 8=FIX.4.4|35=0|58=FIXED|10=000|\n",
     {{"8=FIX.4.4|35=0|58=FIXED|10=000|\n", "T1 "}}, 0},
    {"a CheckSum tag inside another tag ends nothing", "T1 8=FIX.4.4|110=5|\n  35=0|\n  10=000|\n",
     {{"8=FIX.4.4|110=5|\n  35=0|\n  10=000|\n", "T1 "}}, 0},
    {"CheckSum after SOH", "T1 8=FIX.4.4\x01" "35=0\x01" "10=000\x01\n 58=x\n",
     {{"8=FIX.4.4\x01" "35=0\x01" "10=000\x01\n", "T1 "}}, 1},
};

TEST(LineMessages, CutsMessagesAndCountsOtherLinesWhateverThePieces) {
  for (const LinesCase& c : CASES) {
    for (std::size_t piece : {std::size_t{1}, std::size_t{2}, std::size_t{5}, std::size_t{1000}}) {
      SCOPED_TRACE(std::string(c.name) + ", pieces of " + std::to_string(piece));
      const Read result = read(c.log, piece);
      EXPECT_EQ(result.messages, c.messages);
      EXPECT_EQ(result.other_lines, c.other_lines);
    }
  }
}

// A line of megabytes with no message is let go of as it comes, and still counted once; an
// "8=FIX" after it still starts a message.
TEST(LineMessages, ALongLineWithNoMessageIsNotHeld) {
  const std::string junk(5 << 20, 'x');
  // Read in 64 KiB pieces. The first junk line counts once; the second shares its line with a
  // message, so it becomes that message's prefix and adds nothing to other_lines.
  const Read result = read(junk + "\nT1 8=FIX.4.4|35=0|10=000|\n" + junk + " 8=FIX.4.4|35=1|10=001|\n", 1 << 16);
  ASSERT_EQ(result.messages.size(), 2u);
  EXPECT_EQ(result.messages[0].first, "8=FIX.4.4|35=0|10=000|\n");
  EXPECT_EQ(result.messages[1].first, "8=FIX.4.4|35=1|10=001|\n");
  EXPECT_EQ(result.other_lines, 1u);
}

}  // namespace
}  // namespace tagwright::log_lines
