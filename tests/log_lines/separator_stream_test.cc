#include "log_lines/separator_stream.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <string>

namespace tagwright::log_lines {
namespace {

// `log` through the stream, `piece` bytes at a time.
std::string converted(const std::string& log, std::optional<std::string> separator, std::size_t piece) {
  SeparatorStream stream(std::move(separator));
  std::string out;
  for (std::size_t at = 0; at < log.size(); at += piece) stream.add(std::string_view(log).substr(at, piece), out);
  stream.finish(out);
  return out;
}

// A log written with `separator`, and the same with SOH where a field ends.
struct Planted {
  std::string separated;
  std::string soh;
};

Planted plant(const std::string& separator, bool line_each, std::size_t messages) {
  Planted log;
  for (std::size_t i = 0; i < messages; ++i) {
    // A value holding the separator followed by a letter, and by digits with no "=".
    const std::string fields[] = {"8=FIX.4.4", "9=" + std::to_string(60 + i), "35=D", "58=a" + separator + "b" +
                                  separator + "12c", "128=X", "10=" + std::to_string(100 + i % 900)};
    for (const std::string& field : fields) {
      log.separated += field + separator;
      log.soh += field + "\x01";
    }
    if (line_each) {
      log.separated += "\n";
      log.soh += "\n";
    }
  }
  return log;
}

TEST(SeparatorStream, GivesTheLogWithSohWhereverItIsCut) {
  for (const std::string separator : {"<SOH>", ";", "\t", "\\001", "^^"}) {
    for (const bool line_each : {true, false}) {
      const Planted log = plant(separator, line_each, 40);
      for (std::size_t piece : {std::size_t{1}, std::size_t{3}, std::size_t{7}, std::size_t{64}, log.separated.size()}) {
        SCOPED_TRACE(separator + (line_each ? ", a message a line" : ", one line") + ", pieces of " +
                     std::to_string(piece));
        EXPECT_EQ(converted(log.separated, separator, piece), log.soh);
        EXPECT_EQ(converted(log.separated, std::nullopt, piece), log.soh);  // found in the log
      }
    }
  }
}

// The separators the reader takes as they are, and a log in which none is found, pass unchanged.
TEST(SeparatorStream, LeavesALogItNeedNotChange) {
  const std::string piped = "8=FIX.4.4|9=5|35=D|58=a;b|10=000|\n";
  EXPECT_EQ(converted(piped, std::string("|"), 4), piped);
  EXPECT_EQ(converted(piped, std::nullopt, 4), piped);
  EXPECT_EQ(converted("no message here; none\n", std::nullopt, 4), "no message here; none\n");
}

// With one line of many messages and no line break, only about one message is held at a time.
TEST(SeparatorStream, HoldsNoMoreThanAMessageOfALineWithoutBreaks) {
  const Planted log = plant(";", false, 20000);
  SeparatorStream stream(std::string(";"));
  std::string out;
  std::size_t most_held = 0;
  // ";" and SOH are one byte each: what is held is what went in less what came out.
  for (std::size_t at = 0; at < log.separated.size(); at += 4096) {
    const std::string_view piece = std::string_view(log.separated).substr(at, 4096);
    stream.add(piece, out);
    most_held = std::max(most_held, at + piece.size() - out.size());
  }
  stream.finish(out);
  EXPECT_EQ(out, log.soh);
  EXPECT_LT(most_held, 4096u + 200u);
}

}  // namespace
}  // namespace tagwright::log_lines
