/*
 * Tests that detect_separator names the text written between a log's fields, or gives nothing when
 * messages disagree or no message is complete, and that with_soh turns a log written with any
 * found separator back into the SOH log. replaced builds each test log from an SOH one by writing
 * the separator in place of every SOH byte.
 */
#include "log_lines/separator.h"

#include <gtest/gtest.h>

#include <string>

#include "engine_log.h"
#include "parser/parse_messages.h"

namespace tagwright::log_lines {
namespace {

// Every SOH byte becomes the whole separator string, so "\\001" puts four characters where one
// was; all other bytes are copied as they are.
std::string replaced(std::string text, const std::string& separator) {
  std::string out;
  for (char c : text) {
    if (c == '\x01') {
      out += separator;
    } else {
      out += c;
    }
  }
  return out;
}

TEST(Separator, FindsTheTextPeoplePasteBetweenFields) {
  // The 58 value holds both a blank and a semicolon, so a log written with either of them still
  // has the other inside a field, and detection must not take it for the separator.
  const std::string soh = "8=FIX.4.4\x01" "9=61\x01" "35=D\x01" "49=A\x01" "56=B\x01" "58=two words; one\x01" "10=000\x01";
  struct Case {
    std::string text;
    std::optional<std::string> separator;
  };
  const Case cases[] = {
      {replaced(soh, "<SOH>"), "<SOH>"},
      {replaced(soh, "[SOH]"), "[SOH]"},
      {replaced(soh, "\\001"), "\\001"},
      {replaced(soh, ";"), ";"},
      {replaced(soh, "\t"), "\t"},
      {replaced(soh, " "), " "},
      {replaced(soh, "|"), "|"},
      {soh, "\x01"},
      {"note: " + replaced(soh, "<SOH>") + "\n" + replaced(soh, "<SOH>"), "<SOH>"},
      // Messages that disagree, or no message at all.
      {replaced(soh, ";") + "\n" + replaced(soh, "<SOH>"), std::nullopt},
      {"hello world", std::nullopt},
      {"8=FIX.4.4 and then nothing", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(detect_separator(c.text), c.separator);
  }
}

// A log written with any separator reads, once the separator is found, as the same log written
// with SOH: the same records, values with blanks and semicolons in them whole.
TEST(Separator, ALogWithAnySeparatorReadsAsTheSameLogWithSoh) {
  // A fixed seed gives the same log on every run; the size check below makes sure it holds enough
  // messages for the comparison to mean something.
  const std::string log = test_support::engine_log({.bytes = 200'000, .delimiter = '\x01', .seed = 5});
  const std::vector<parser::FixMessage> expected = parser::parse_messages(log);
  ASSERT_GT(expected.size(), 500u);
  for (const std::string separator : {"<SOH>", "[SOH]", "\\001", ";", "\t", " ", "^^"}) {
    SCOPED_TRACE(separator);
    const std::string written = replaced(log, separator);
    const std::optional<std::string> found = detect_separator(written);
    ASSERT_EQ(found, separator);
    // None of the separators tried here counts as native, unlike "|" and SOH checked below.
    EXPECT_FALSE(is_native_separator(*found));
    const std::string text = with_soh(written, *found);
    // The converted text must equal the SOH log byte for byte, not only give the same records.
    EXPECT_EQ(text, log);
    EXPECT_EQ(parser::parse_messages(text), expected);
  }
  EXPECT_TRUE(is_native_separator("|"));
  EXPECT_TRUE(is_native_separator("\x01"));
}

}  // namespace
}  // namespace tagwright::log_lines
