/*
 * Checks parse_messages by comparing its records with those parse_message gives for hand-picked
 * chunks of the same log. The chunk tables cover where a log is cut, how pieces are trimmed, which
 * delimiter spellings count, and when "8=FIX" is field content. Each table goes through
 * expect_chunks, which parses the whole log once and each expected chunk on its own, then compares
 * counts and whole records. Further tests cover time on large inputs, records that outlive their
 * result vector, logs that mislead the parser's sizing, and the overload that reports progress and
 * can be stopped.
 */
#include "parser/parse_messages.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "parser/parse_message.h"

namespace tagwright::parser {
namespace {

using namespace std::string_literals;

// The messages the given chunks make, one parse_message each.
std::vector<FixMessage> messages_of(const std::vector<std::string>& chunks) {
  std::vector<FixMessage> messages;
  for (const auto& chunk : chunks) messages.push_back(parse_message(chunk));
  return messages;
}

// Builds a diagnostic from each record's first field value, joined by ";" with "-" for a record
// that has no fields; two records of "8=FIX.4.2|35=0|" give "FIX.4.2;FIX.4.2;".
std::string first_values(const std::vector<FixMessage>& messages) {
  std::string s;
  for (const auto& m : messages) s += std::string(m.fields.empty() ? "-" : m.fields[0].value) + ";";
  return s;
}

// One named log and the chunks it must split into; each chunk is parsed alone, so trimming and
// splitting are checked through parse_message's records rather than raw text.
struct Case {
  std::string name;
  std::string log;
  std::vector<std::string> chunks;
};

// Uses EXPECT rather than ASSERT so that every case runs and each failure carries its case name
// from SCOPED_TRACE.
void expect_chunks(const std::vector<Case>& cases) {
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<FixMessage> actual = parse_messages(c.log);
    std::vector<FixMessage> expected = messages_of(c.chunks);
    EXPECT_EQ(actual.size(), expected.size());
    // The size check above tells a wrong count apart from wrong content; this comparison covers
    // every field and summary member of every record.
    EXPECT_TRUE(actual == expected) << "got first values " << first_values(actual);
  }
}

TEST(ParseMessages, CutsTheLogAtEveryBeginStringAndTrimsThePieces) {
  // Text before the first begin string becomes a record of its own, parsed as if "8=FIX" led it:
  // "garbage 8=FIX.4.1|35=0|" gives "8=FIXgarbage" and the real message. A log made only of begin
  // strings and blanks is kept whole and untrimmed.
  expect_chunks({
      {"empty", "", {}},
      {"blank", " \n\t\r\n  ", {}},
      {"unicode blank", "\xC2\xA0\xE3\x80\x80\xE2\x80\xA8", {}},
      {"one message keeps its closing delimiter", "8=FIX.4.1|9=61|10=003|\n", {"8=FIX.4.1|9=61|10=003|"}},
      {"one per line", "8=FIX.4.2|35=0|\n8=FIX.4.2|35=1|\n8=FIX.4.2|35=2|",
       {"8=FIX.4.2|35=0|", "8=FIX.4.2|35=1|", "8=FIX.4.2|35=2|"}},
      {"back to back", "8=FIX.4.1|35=0|10=003|8=FIX.4.1|35=1|", {"8=FIX.4.1|35=0|10=003|", "8=FIX.4.1|35=1|"}},
      {"blank lines and indentation", "\n\n   8=FIX.4.2|35=0|\n\n\n\t8=FIX.4.2|35=1|  \n\n",
       {"8=FIX.4.2|35=0|", "8=FIX.4.2|35=1|"}},
      {"unicode whitespace around", "\xC2\xA0\xE3\x80\x80" "8=FIX.4.2|35=0|\xE2\x80\xA8\xC2\x85",
       {"8=FIX.4.2|35=0|"}},
      {"inner whitespace stays", "8=FIX.4.2 | 35=0 |\n", {"8=FIX.4.2 | 35=0 |"}},
      {"text before the first message", "garbage 8=FIX.4.1|35=0|", {"8=FIXgarbage", "8=FIX.4.1|35=0|"}},
      {"no begin string at all", "35=D|49=X", {"8=FIX35=D|49=X"}},
      {"begin string alone", "8=FIX", {"8=FIX"}},
      {"only begin strings and blanks: the whole text", "8=FIX 8=FIX", {"8=FIX 8=FIX"}},
      {"only begin strings, untrimmed", "\n 8=FIX8=FIX\t", {"\n 8=FIX8=FIX\t"}},
      {"begin string in a free text after a blank", "8=FIX.4.2|58=see 8=FIX.4.2|35=0|",
       {"8=FIX.4.2|58=see", "8=FIX.4.2|35=0|"}},
      {"timestamp between messages", "8=FIX.4.2|35=0|\n2024-01-01 12:00:00 8=FIX.4.2|35=1|",
       {"8=FIX.4.2|35=0|\n2024-01-01 12:00:00", "8=FIX.4.2|35=1|"}},
      {"lower case is no boundary", "8=FIX.4.2|35=0|8=fix.4.2|35=1|", {"8=FIX.4.2|35=0|8=fix.4.2|35=1|"}},
      {"FIXT", "8=FIXT.1.1|35=A|8=FIX.4.4|35=0|", {"8=FIXT.1.1|35=A|", "8=FIX.4.4|35=0|"}},
      {"nul bytes are content", "8=FIX.4.2|58=a\0b|\0 8=FIX.4.2|35=0|"s, {"8=FIX.4.2|58=a\0b|\0"s, "8=FIX.4.2|35=0|"}},
      {"invalid utf-8 is content", "\xFF" "8=FIX.4.2|58=\xC3|\xE2\x80", {"8=FIX\xFF", "8=FIX.4.2|58=\xC3|\xE2\x80"}},
  });
}

TEST(ParseMessages, ABeginStringThatEndsALongerTagIsFieldContent) {
  // The cases show that "8=FIX" is field content only when the digits before it reach back to a
  // delimiter, as in "|58=FIXED". After a letter, a blank, a boundary or the log's start, the "8"
  // opens a new message and the stray digits stay behind: "x58=FIX.4.4" leaves "x5" at the end of
  // the previous chunk.
  expect_chunks({
      {"Text starting with FIX", "8=FIX.4.2|35=8|58=FIXED price|10=000|", {"8=FIX.4.2|35=8|58=FIXED price|10=000|"}},
      {"PartyID starting with FIX", "8=FIX.4.4|453=1|448=FIXFIRM|452=1|", {"8=FIX.4.4|453=1|448=FIXFIRM|452=1|"}},
      {"ExecInst", "8=FIX.4.4|18=FIX|", {"8=FIX.4.4|18=FIX|"}},
      {"after SOH", "8=FIX.4.4\x01" "58=FIXED\x01", {"8=FIX.4.4|58=FIXED|"}},
      {"after a caret delimiter", "8=FIX.4.4^A58=FIXED^A", {"8=FIX.4.4|58=FIXED|"}},
      {"after an escaped delimiter", "8=FIX.4.4\\x0158=FIXED\\x01", {"8=FIX.4.4|58=FIXED|"}},
      {"directly after a delimiter it is a new message", "8=FIX.4.4|35=0|8=FIX.4.4|35=1|",
       {"8=FIX.4.4|35=0|", "8=FIX.4.4|35=1|"}},
      {"digits after a letter do not make a tag", "8=FIX.4.4|35=0|x58=FIX.4.4|35=1|",
       {"8=FIX.4.4|35=0|x5", "8=FIX.4.4|35=1|"}},
      {"digits after a blank do not make a tag", "8=FIX.4.4|58=see 58=FIXED", {"8=FIX.4.4|58=see 5", "8=FIXED"}},
      {"digits at the very start do not make a tag", "58=FIXED|35=0|", {"8=FIX5", "8=FIXED|35=0|"}},
      {"digits right after a boundary do not make a tag", "8=FIX58=FIX.4.4|35=0|", {"8=FIX5", "8=FIX.4.4|35=0|"}},
  });
}

TEST(ParseMessages, TreatsTheThreeDelimiterNotationsAsBars) {
  const std::string bars = "8=FIX.4.2|9=5|35=D|54=1|10=000|\n8=FIX.4.2|35=0|";
  struct Notation {
    std::string name;
    std::string delimiter;
  };
  for (const auto& n : std::vector<Notation>{{"SOH", "\x01"}, {"escape", "\\x01"}, {"caret", "^A"}}) {
    SCOPED_TRACE(n.name);
    std::string log;
    // Rewrites each bar in the other notation, so the two logs differ only in how the delimiter is
    // spelled and must give equal records.
    for (char c : bars) log += c == '|' ? n.delimiter : std::string(1, c);
    EXPECT_TRUE(parse_messages(log) == parse_messages(bars));
    EXPECT_EQ(parse_messages(log).size(), 2u);
  }
  // A caret delimiter can cut an escape: in "\\x^A01" the "^A" splits first, and the "\\x" and
  // "01" left on either side stay text. Half an escape, or a lone caret at the end, is also text.
  expect_chunks({
      {"mixed in one message", "8=FIX.4.2\x01" "9=5^A35=D\\x0154=1|10=000", {"8=FIX.4.2|9=5|35=D|54=1|10=000"}},
      {"a delimiter inside a value splits it", "8=FIX.4.2|58=a^Ab\\x01c", {"8=FIX.4.2|58=a|b|c"}},
      {"other notations stay text", "8=FIX.4.2<SOH>35=0\\u000135=1", {"8=FIX.4.2<SOH>35=0\\u000135=1"}},
      {"lower-case caret stays text", "8=FIX.4.2^a35=0", {"8=FIX.4.2^a35=0"}},
      {"a caret before an escape", "8=FIX|58=^\\x01A", {"8=FIX|58=^|A"}},
      {"a caret delimiter inside an escape", "8=FIX|58=\\x^A01", {"8=FIX|58=\\x|01"}},
      {"half an escape at the end", "8=FIX|58=\\x0", {"8=FIX|58=\\x0"}},
      {"a caret at the end", "8=FIX|58=^", {"8=FIX|58=^"}},
      {"a delimiter that ends the log", "8=FIX|35=0^A", {"8=FIX|35=0|"}},
  });
}

TEST(ParseMessages, StaysLinearAndWholeOnLargeInputs) {
  // Many messages on one line, written in the slowest notation to replace naively.
  const std::string message = "8=FIX.4.4^A9=70^A35=8^A49=S^A56=T^A11=ORD^A58=FIXED^A150=2^A10=000^A";
  std::string log;
  // The message is 68 bytes, so the log is about 13.6 MB on one line. "^A" spends two bytes per
  // delimiter, which makes it a hard case for any approach that replaces the spelling and copies
  // the rest each time.
  const std::size_t count = 200'000;
  log.reserve(message.size() * count);
  for (std::size_t i = 0; i < count; ++i) log += message;
  std::vector<FixMessage> messages = parse_messages(log);
  ASSERT_EQ(messages.size(), count);
  // The expected record comes from the bar spelling of the same message, so the test checks that
  // the notation changes nothing. The first and last records stand for all the rest.
  FixMessage expected = parse_message("8=FIX.4.4|9=70|35=8|49=S|56=T|11=ORD|58=FIXED|150=2|10=000|");
  EXPECT_TRUE(messages.front() == expected);
  EXPECT_TRUE(messages.back() == expected);
  EXPECT_EQ(messages.back().label, "ER FILL");

  // A million empty fields and a long run of digits before a begin string.
  std::string sparse = "8=FIX.4.4" + std::string(1'000'000, '|') + std::string(1'000'000, '1') + "8=FIX|35=0";
  // The million bars make empty pieces that leave no fields. The digits reach back to a delimiter,
  // so "1…18=FIX" is one field with a million-and-one-digit tag and the value "FIX", not a
  // boundary. That leaves three fields (8, that tag, 35) and a single record.
  std::vector<FixMessage> one = parse_messages(sparse);
  ASSERT_EQ(one.size(), 1u);
  ASSERT_EQ(one[0].fields.size(), 3u);
  EXPECT_EQ(one[0].fields[1].tag, std::string(1'000'000, '1') + "8");
  EXPECT_EQ(one[0].fields[1].value, "FIX");
  EXPECT_EQ(one[0].msg_type, "0");
}

// Everything a record says, as owned strings, to compare once the record's parse is gone.
std::vector<std::string> snapshot(const FixMessage& m) {
  std::vector<std::string> s;
  for (const FixField& f : m.fields) {
    for (std::string_view part : {f.tag, f.value, f.tag_name, f.value_description}) s.emplace_back(part);
  }
  for (std::string_view part : {m.time, m.sender, m.target, m.msg_type, m.label, m.client_order_id, m.side,
                                m.order_qty, m.symbol, m.text}) {
    s.emplace_back(part);
  }
  return s;
}

// True only for a non-empty view that lies wholly inside text. std::less_equal gives a total order
// even on pointers into different objects, where the raw operators give no defined result.
bool inside(std::string_view view, std::string_view text) {
  std::less_equal<const char*> le;
  return !view.empty() && le(text.data(), view.data()) && le(view.data() + view.size(), text.data() + text.size());
}

// The records of one parse share their memory; each still lives on its own: one moved out
// of the result keeps its texts after the rest is gone, and a copy owns a text of its own.
TEST(ParseMessages, ARecordMovedOrCopiedOutOfTheResultOutlivesIt) {
  const std::string log =
      "8=FIX.4.4|35=D|49=BUYER|56=SELLER|11=A1|55=MSFT|54=1|38=100|\n"
      "8=FIX.4.4|35=8|49=SELLER|56=BUYER|11=A1|150=2|58=done|\n"
      "8=FIX.4.4|35=0|\n";
  // Holding the vector by unique_ptr lets reset() free it, and the memory its records share, while
  // moved and copied are still alive.
  auto result = std::make_unique<std::vector<FixMessage>>(parse_messages(log));
  ASSERT_EQ(result->size(), 3u);
  const std::vector<std::string> first = snapshot((*result)[0]);
  const std::vector<std::string> second = snapshot((*result)[1]);

  FixMessage moved = std::move((*result)[1]);
  FixMessage copied = (*result)[0];
  // The text record 0 was read from. None of the copy's field values or its symbol may point into
  // it, which shows the copy owns its own texts.
  const std::string_view shared_text = (*result)[0].fields.source();
  for (const FixField& f : copied.fields) EXPECT_FALSE(inside(f.value, shared_text));
  EXPECT_FALSE(inside(copied.symbol, shared_text));

  result.reset();
  // Snapshots taken before the reset must still match, so the moved and copied records read
  // nothing from freed memory.
  EXPECT_EQ(snapshot(moved), second);
  EXPECT_EQ(snapshot(copied), first);
  EXPECT_EQ(moved.label, "ER FILL");
  EXPECT_EQ(copied.symbol, "MSFT");
  // Copying the moved record and then overwriting it shows that the copy does not depend on the
  // record it came from.
  FixMessage copy_of_moved = moved;
  moved = FixMessage();
  EXPECT_EQ(snapshot(copy_of_moved), second);
}

// Records that take far more memory than the log (many tiny fields), a record larger than
// all the log's others together, and message sizes that change along the log (so that the
// count the first part of the log predicts is wrong both ways): the same records as one
// parse_message per chunk.
TEST(ParseMessages, GivesTheSameRecordsWhereverTheLogMisleadsTheSizing) {
  auto repeat = [](const std::string& piece, std::size_t times) {
    std::string s;
    for (std::size_t i = 0; i < times; ++i) s += piece;
    return s;
  };
  const std::string tiny = "8=FIX" + repeat("|1=", 40);  // 10-byte records for 3-byte fields
  const std::string huge = "8=FIX" + repeat("|1=", 200'000);  // one record over 64 KiB
  const std::string small = "8=FIX.4.4|35=0|";
  const std::string large = "8=FIX.4.4|35=8|58=" + std::string(2'000, 'x') + "|";

  std::vector<Case> cases;
  auto add = [&](const std::string& name, const std::vector<std::string>& chunks) {
    std::string log;
    // Ends each chunk with a line break, so every chunk is one line of the log.
    for (const auto& chunk : chunks) log += chunk + "\n";
    cases.push_back({name, log, chunks});
  };
  // Five thousand records of 41 fields each, where each field takes three bytes of log.
  add("tiny fields", std::vector<std::string>(5'000, tiny));
  std::vector<std::string> one_huge = {small, huge, small};
  add("one huge record", one_huge);
  std::vector<std::string> small_then_large(20'000, small);
  small_then_large.insert(small_then_large.end(), 500, large);
  add("small messages, then large ones", small_then_large);
  std::vector<std::string> large_then_small(100, large);
  large_then_small.insert(large_then_small.end(), 20'000, small);
  add("large messages, then small ones", large_then_small);
  // A block is asked for with room for a record per piece and ends at the records found:
  // here each message has room for 3,000 and takes two.
  add("runs of empty pieces", std::vector<std::string>(2'000, "8=FIX.4.4|" + std::string(3'000, '|') + "35=D|"));
  // Every case must give exactly the records of one parse_message per chunk, whatever block sizes
  // the parser guessed.
  expect_chunks(cases);
}

}  // namespace
}  // namespace tagwright::parser

namespace tagwright::parser {
namespace {

// Parsing with progress reports gives exactly the messages of the plain parse, whatever the step,
// reports how far it got in growing numbers within the log, and stops when told to.
TEST(ParseMessagesWithProgress, GivesTheSameMessagesReportsGrowingProgressAndStopsWhenTold) {
  // Includes an empty log, a lone begin string, padded begin strings, mixed delimiter spellings
  // and "8=FIX" inside a value, so progress is checked on both edge and ordinary splits.
  const std::vector<std::string> logs = {
      "",
      "8=FIX",
      "  8=FIX \n 8=FIX  ",
      "8=FIX.4.4\x01" "35=D\x01" "49=ALGO_ENGINE\x01" "58=8=FIX inside\x01" "10=000\x01\n"
      "8=FIX.4.4\\x0135=8\\x0149=EXCH_GW_A\\x01448=FIXFIRM\\x01\n8=FIX.4.4^A35=0^A",
      "junk before 8=FIX.4.2|35=0|\r\n8=FIX.4.2|35=1|112=T|",
  };
  for (const std::string& log : logs) {
    SCOPED_TRACE(log);
    const std::vector<FixMessage> plain = parse_messages(log);
    // 1 << 20 is larger than every log here, so that step may give no report at all.
    for (const std::size_t step : {std::size_t{1}, std::size_t{3}, std::size_t{7}, std::size_t{1} << 20}) {
      SCOPED_TRACE(step);
      std::vector<std::size_t> reports;
      const auto with_progress = parse_messages(log, [&](std::size_t done) {
        reports.push_back(done);
        return true;
      }, step);
      EXPECT_EQ(with_progress, plain);
      for (std::size_t i = 0; i < reports.size(); ++i) {
        // Each reported offset lies inside the log, below its size.
        EXPECT_LT(reports[i], log.size());
        if (i > 0) {
          // Reports grow by at least the step each time, so a step of 7 never reports twice within
          // seven bytes.
          EXPECT_GE(reports[i], reports[i - 1] + step);
        }
      }
    }
  }

  std::string long_log;
  // Each line is 21 to 23 bytes, so the log is about 22 KB.
  for (int i = 0; i < 1000; ++i) long_log += "8=FIX.4.4|35=0|34=" + std::to_string(i) + "|\n";
  std::size_t calls = 0;
  // The callback returns false on its third call. The parse must stop there with a partial result
  // that is not empty and holds fewer than 200 messages, while the same step with a callback that
  // always continues gives all 1000.
  const auto stopped = parse_messages(long_log, [&](std::size_t) { return ++calls < 3; }, 1000);
  EXPECT_EQ(calls, 3u);
  EXPECT_LT(stopped.size(), 200u);
  EXPECT_GT(stopped.size(), 0u);
  EXPECT_EQ(parse_messages(long_log, [](std::size_t) { return true; }, 1000).size(), 1000u);
}

}  // namespace
}  // namespace tagwright::parser
