// parse_messages against a plain reading of the same logs (see reference_messages.h), record by
// record: logs written by an engine with either delimiter, the awkward logs every reader must
// agree on, and logs made here whose every delimiter, gap and line is drawn at random.

#include <gtest/gtest.h>

#include <cstddef>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "awkward_logs.h"
#include "dictionary/vocabulary.h"
#include "engine_log.h"
#include "parser/parse_messages.h"
#include "reference_messages.h"

namespace tagwright::parser {
namespace {

using test_support::record_difference;
using test_support::reference_messages;

// Fails with the first record that differs, and the log around it.
void expect_reference_records(std::string_view log, const dictionary::Vocabulary& vocabulary) {
  const std::vector<FixMessage> actual = parse_messages(log, vocabulary);
  const std::vector<FixMessage> expected = reference_messages(log, vocabulary);
  ASSERT_EQ(actual.size(), expected.size()) << "messages in a log of " << log.size() << " bytes";
  for (std::size_t i = 0; i < actual.size(); ++i) {
    const std::string difference = record_difference(actual[i], expected[i]);
    ASSERT_EQ(difference, "") << "message " << i << " of " << actual.size() << ", read as "
                              << std::string_view(expected[i].fields.source()).substr(0, 200);
  }
}

void expect_reference_records(std::string_view log) {
  expect_reference_records(log, dictionary::built_in_vocabulary());
  expect_reference_records(log, dictionary::make_vocabulary(dictionary::DictionaryMode::standard));
}

// A log whose messages come from an engine log and whose every delimiter, line end and gap is
// drawn: any of the four delimiter notations, a delimiter doubled (an empty piece), CRLF or LF or
// nothing between messages, blanks and engine prefixes before them, text before the first one, a
// lone "8=FIX", values that hold "8=FIX" after a longer tag or a blank, and now and then a value
// too long for the narrowest records.
std::string drawn_log(std::uint32_t seed) {
  std::mt19937 random(seed);
  auto below = [&](std::uint32_t n) { return static_cast<std::uint32_t>(random() % n); };
  static constexpr std::string_view DELIMITERS[] = {"\x01", "\x01", "\x01", "|", "\\x01", "^A"};
  static constexpr std::string_view GAPS[] = {"\n", "\r\n", "", " ", "\n\n", "\t \xC2\xA0", "\xE2\x80\xA8"};
  static constexpr std::string_view PREFIXES[] = {
      "", "", "2026-12-15 09:30:00.123 INFO  [FIX.IN] ", "garbage before ", "  ", "8=FIX ", "8=FIX\x01\n"};
  static constexpr std::string_view ODD_FIELDS[] = {
      "58=FIXED price", "448=FIXFIRM7", "58=see 8=FIX.4.2", "58= padded \xC2\xA0", "=no tag", "no equals",
      " 55 = IBM ", "58=up ^ 10% \\ down", "58=\\x0", "35=", "1128=9", "58=\xE3\x80\x80"};
  const std::string engine = test_support::engine_log(
      {.bytes = 6'000 + below(6'000), .delimiter = '\x01', .seed = seed, .long_client_order_ids = below(2) == 0});
  // One notation for most of the log, the others now and then.
  const std::string_view usual = DELIMITERS[below(std::size(DELIMITERS))];
  std::string log(PREFIXES[below(std::size(PREFIXES))]);
  for (std::size_t i = 0; i < engine.size(); ++i) {
    const char c = engine[i];
    if (c == '\x01') {
      const std::string_view delimiter = below(8) == 0 ? DELIMITERS[below(std::size(DELIMITERS))] : usual;
      log += delimiter;
      if (below(40) == 0) log += delimiter;
      if (below(30) == 0) log.append(ODD_FIELDS[below(std::size(ODD_FIELDS))]).append(delimiter);
      if (below(400) == 0) log.append("58=").append(std::string(70'000 + below(2'000), 'v')).append(delimiter);
    } else if (c == '\n') {
      log += GAPS[below(std::size(GAPS))];
      log += PREFIXES[below(std::size(PREFIXES))];
    } else {
      log += c;
    }
  }
  return log;
}

TEST(ParseMessagesAgainstReference, EngineLogsWithEitherDelimiter) {
  for (const char delimiter : {'\x01', '|'}) {
    for (const bool line_prefix : {false, true}) {
      SCOPED_TRACE(std::string(delimiter == '|' ? "\"|\"" : "SOH") + (line_prefix ? " with line prefixes" : ""));
      expect_reference_records(
          test_support::engine_log({.bytes = 300'000, .delimiter = delimiter, .line_prefix = line_prefix}));
    }
  }
}

TEST(ParseMessagesAgainstReference, AwkwardLogs) {
  for (const std::string& log : test_support::awkward_logs()) {
    SCOPED_TRACE(log.substr(0, 80));
    expect_reference_records(log);
  }
}

TEST(ParseMessagesAgainstReference, DrawnLogs) {
  for (std::uint32_t seed = 1; seed <= 60; ++seed) {
    SCOPED_TRACE("seed " + std::to_string(seed));
    expect_reference_records(drawn_log(seed));
  }
}

// A message longer than the parser marks in one go, with either delimiter.
TEST(ParseMessagesAgainstReference, AMessageOfMegabytes) {
  for (const std::string_view delimiter : {"\x01", "|", "^A"}) {
    SCOPED_TRACE(delimiter);
    std::string log = "8=FIX.4.4";
    for (const std::string_view field : {"35=8", "49=S", "56=T"}) log.append(delimiter).append(field);
    log.append(delimiter).append("58=").append(std::string(5'000'000, 'x'));
    for (int i = 0; i < 1'000; ++i) log.append(delimiter).append("448=FIXFIRM").append(std::to_string(i));
    log.append(delimiter).append("10=000").append(delimiter).append("\n8=FIX.4.4").append(delimiter).append("35=0");
    expect_reference_records(log);
  }
}

}  // namespace
}  // namespace tagwright::parser
