// tagwright-decode reading engine logs by lines (--lines), fields separated by a text of their own
// (--separator) and writing CSV (--csv), through the built program.

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>
#include <optional>
#include <random>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include <nlohmann/json.hpp>

#include "decode_runner.h"

namespace {

using tagwright::testing_cli::decode;
using tagwright::testing_cli::Result;
using tagwright::testing_cli::temp_path;
using tagwright::testing_cli::write_file;
using Fields = std::vector<std::pair<std::string, std::string>>;

// The message the fields make, each followed by `separator`.
std::string message_text(const Fields& fields, const std::string& separator = "|") {
  // Every field is followed by the separator, the last one included, so
  // {{"8","FIX.4.4"},{"10","000"}} gives "8=FIX.4.4|10=000|" and the message ends on its
  // CheckSum's separator.
  std::string text;
  for (const auto& [tag, value] : fields) text += tag + "=" + value + separator;
  return text;
}

// Index 7 is ClOrdID (11), which lines_log rewrites per message. MsgSeqNum 34=7 is what DecodeRows
// expects as msg_seq_num, and CheckSum comes last so the message closes.
const Fields ORDER = {{"8", "FIX.4.4"}, {"9", "0"},      {"35", "D"},  {"49", "BUYER"}, {"56", "SELLER"},
                      {"34", "7"},      {"52", "20261215-09:00:00.400"}, {"11", "ORD7"},  {"54", "1"},
                      {"38", "100"},    {"55", "MSFT"},  {"10", "000"}};

// The tag/value pairs of one JSON line's "fields".
Fields json_fields(const nlohmann::json& line) {
  Fields fields;
  // The pairs are converted from the JSON values, so a tag or value printed as a JSON number
  // instead of a string throws and fails the test.
  for (const auto& field : line.at("fields")) fields.emplace_back(field.at("tag"), field.at("value"));
  return fields;
}

std::vector<nlohmann::json> json_lines(const std::string& out) {
  std::vector<nlohmann::json> lines;
  std::istringstream in(out);
  // Each output line must be a whole JSON document: a blank or partial line makes parse throw.
  for (std::string line; std::getline(in, line);) lines.push_back(nlohmann::json::parse(line));
  return lines;
}

// The prefixes engines and logging libraries write before a message, and what each says.
struct PrefixCase {
  std::string prefix;
  // The expected "received" member. With --lines it is present even when empty, so an empty string
  // here means the member holds "".
  std::string received;
  // nullopt means the "direction" member must be absent, not empty.
  std::optional<std::string> direction;
  std::string heading;  // the first line of the raw text
};

// Direction comes from words such as IN, RX, <-, OUTGOING or sent. "session BUYER->SELLER" has an
// arrow but gives no direction, and the heading adds "  received R" and ", dir", or "  out" alone
// when only a direction is known.
const std::vector<PrefixCase> PREFIX_CASES = {
    {"20261215-09:00:00.446 : ", "20261215-09:00:00.446", std::nullopt,
     "NewOrderSingle:  received 20261215-09:00:00.446"},
    {"2026-12-15 09:00:00,446 INFO [FIX.IN] ", "2026-12-15 09:00:00,446", "in",
     "NewOrderSingle:  received 2026-12-15 09:00:00,446, in"},
    {"[2026-12-15T09:00:00.446Z] <- ", "2026-12-15T09:00:00.446Z", "in",
     "NewOrderSingle:  received 2026-12-15T09:00:00.446Z, in"},
    {"2026-12-15T10:00:00.446123+01:00 OUTGOING ", "2026-12-15T10:00:00.446123+01:00", "out",
     "NewOrderSingle:  received 2026-12-15T10:00:00.446123+01:00, out"},
    {"<20261215-09:00:00, FIX.4.4:BUYER->SELLER, outgoing> (", "20261215-09:00:00", "out",
     "NewOrderSingle:  received 20261215-09:00:00, out"},
    {"09:00:00.123456 RX ", "09:00:00.123456", "in", "NewOrderSingle:  received 09:00:00.123456, in"},
    {"sent: ", "", "out", "NewOrderSingle:  out"},
    {"session BUYER->SELLER ", "", std::nullopt, "NewOrderSingle:"},
    {"", "", std::nullopt, "NewOrderSingle:"},
};

TEST(DecodeLines, EachPrefixShapeGivesItsReceiveTimeDirectionAndFields) {
  // Each prefix is tried before a "|"-delimited message and an SOH-delimited one. separator[0]
  // tells them apart in the trace.
  for (const char* separator : {"|", "\x01"}) {
    for (const PrefixCase& c : PREFIX_CASES) {
      SCOPED_TRACE(c.prefix + " with " + (separator[0] == '|' ? "|" : "SOH"));
      const std::string line = c.prefix + message_text(ORDER, separator) + "\n";
      // The second argument is read as standard input, which DecodeRows shows being named "-".
      const Result json = decode({"--lines", "--json"}, line);
      ASSERT_EQ(json.status, 0) << json.err;
      // A single message line leaves nothing to skip, so no "other lines skipped" notice is
      // written.
      EXPECT_EQ(json.err, "");
      const std::vector<nlohmann::json> lines = json_lines(json.out);
      ASSERT_EQ(lines.size(), 1u) << json.out;
      EXPECT_EQ(lines[0].at("received"), c.received);
      EXPECT_EQ(lines[0].contains("direction"), c.direction.has_value());
      if (c.direction) {
        EXPECT_EQ(lines[0].at("direction"), *c.direction);
      }
      // The fields must be exactly ORDER: no part of the prefix may have been read as a field.
      EXPECT_EQ(json_fields(lines[0]), ORDER);

      const Result text = decode({"--lines"}, line);
      ASSERT_EQ(text.status, 0) << text.err;
      // Only the first line of the text output, the message's heading, is compared.
      EXPECT_EQ(text.out.substr(0, text.out.find('\n')), c.heading);
    }
  }
}

// Without --lines the same line reads as before (the text before the message is a record of its
// own): no member is added.
TEST(DecodeLines, WithoutLinesThePrefixIsNotRead) {
  // PREFIX_CASES[1] is the logging-library prefix. Without --lines its text becomes a record of
  // its own, hence two lines.
  const Result json = decode({"--json"}, PREFIX_CASES[1].prefix + message_text(ORDER) + "\n");
  ASSERT_EQ(json.status, 0);
  const std::vector<nlohmann::json> lines = json_lines(json.out);
  ASSERT_EQ(lines.size(), 2u);
  for (const nlohmann::json& line : lines) {
    EXPECT_FALSE(line.contains("received"));
    EXPECT_FALSE(line.contains("direction"));
  }
  // The second record is the message itself, decoded whole.
  EXPECT_EQ(json_fields(lines[1]), ORDER);
  EXPECT_EQ(json.err, "");
}

// A log with other lines between its messages: stack traces, blank lines, a line of fields after
// a message that has ended, and messages pretty-printed over several lines.
struct PlantedLog {
  std::string text;
  // The fields each planted message must decode to, in log order. received runs parallel to it.
  std::vector<Fields> messages;
  std::vector<std::string> received;
  std::size_t other_lines = 0;
};

// 40 messages are interleaved with exactly other_lines other lines (blank lines aside), and the
// seed fixes the whole log.
PlantedLog lines_log(std::size_t other_lines, std::uint32_t seed) {
  std::mt19937 random(seed);
  PlantedLog log;
  const std::vector<std::string> others = {
      "java.lang.IllegalStateException: session not logged on\n",
      "\tat com.example.fix.Session.send(Session.java:212)\n",
      "2026-12-15 09:00:01,000 WARN heartbeat late\n",
      "  58=a line of fields after a message that has ended\n",
  };
  std::size_t others_left = other_lines;
  std::size_t messages_left = 40;
  int second = 0;
  bool open = false;  // the last message has no CheckSum: a line of fields would go on with it
  while (others_left + messages_left > 0) {
    // While messages remain, an other line is chosen two times in three. Once the messages run
    // out, the remaining other lines all follow.
    const bool other = others_left > 0 && (messages_left == 0 || random() % 3 != 0);
    if (other) {
      // When the last message is open, the indented "58=" line is left out (size()-1 picks only
      // the first three), since it would be read as more fields of that message.
      log.text += others[random() % (open ? others.size() - 1 : others.size())];
      open = false;
      // The blank line is extra to other_lines, so the expected "skipped" count must not include
      // it.
      if (random() % 4 == 0) log.text += "\n";  // a blank line: not counted
      --others_left;
      continue;
    }
    --messages_left;
    Fields fields = ORDER;
    // ClOrdIDs become ORD0, ORD1, …, so a message read out of order or merged shows up as a
    // mismatch.
    fields[7].second = "ORD" + std::to_string(log.messages.size());
    // second runs 0..39 over the 40 messages, giving 09:00:10.125 to 09:00:49.125. The third
    // message, for instance, gets "09:00:12.125".
    const std::string received = "2026-12-15 09:00:" + std::to_string(10 + second++ % 50) + ".125";
    // The direction word is random and is not checked in OtherLinesAreSkippedAndCountedOnce.
    const std::string prefix = received + (random() % 2 ? " IN " : " OUT ");
    open = false;
    switch (random() % 3) {
      case 0: log.text += prefix + message_text(fields) + "\n"; break;
      case 1:  // pretty-printed: a field a line, indented
        log.text += prefix + fields[0].first + "=" + fields[0].second + "|\n";
        // The continuation lines are indented by four spaces and carry no prefix. The decoder must
        // join them to the message begun on the prefixed line.
        for (std::size_t i = 1; i < fields.size(); ++i) log.text += "    " + fields[i].first + "=" + fields[i].second + "|\n";
        break;
      default:  // no CheckSum: ends at the next line that is no field
        // The expected fields lack CheckSum too. Such a message ends at the next line that is not
        // a field, which may be another message's prefixed line.
        fields.pop_back();
        log.text += prefix + message_text(fields) + "\n";
        open = true;
        break;
    }
    log.messages.push_back(fields);
    log.received.push_back(received);
  }
  log.other_lines = other_lines;
  return log;
}

TEST(DecodeLines, OtherLinesAreSkippedAndCountedOnce) {
  // The notice goes to standard error. It is empty for 0, singular for 1, plural otherwise, and
  // groups thousands with commas (1204 gives "1,204").
  const std::vector<std::pair<std::size_t, std::string>> cases = {
      {0, ""},
      {1, "tagwright-decode: 1 other line skipped\n"},
      {37, "tagwright-decode: 37 other lines skipped\n"},
      {1204, "tagwright-decode: 1,204 other lines skipped\n"},
  };
  for (const auto& [others, said] : cases) {
    SCOPED_TRACE(others);
    // Seeding with the count gives each case its own fixed log.
    const PlantedLog log = lines_log(others, static_cast<std::uint32_t>(others));
    const Result json = decode({"--lines", "--json"}, log.text);
    ASSERT_EQ(json.status, 0);
    EXPECT_EQ(json.err, said);
    const std::vector<nlohmann::json> lines = json_lines(json.out);
    // Every planted message is decoded once, none lost, split or merged with an other line.
    ASSERT_EQ(lines.size(), log.messages.size());
    for (std::size_t i = 0; i < lines.size(); ++i) {
      EXPECT_EQ(json_fields(lines[i]), log.messages[i]) << i;
      EXPECT_EQ(lines[i].at("received"), log.received[i]) << i;
    }
    // Without --lines nothing is said about other lines.
    EXPECT_EQ(decode({"--json"}, log.text).err.find("skipped"), std::string::npos);
  }
}

// With --summary, latencies are measured between receive times where both messages have one.
TEST(DecodeLines, SummaryTimesLatenciesByReceiveTimes) {
  // The order and its acknowledgement share ClOrdID O1, and their SendingTimes (52) are 50 ms
  // apart, the figure used when receive times are not.
  const std::string order = "8=FIX.4.4|9=0|35=D|49=A|56=B|34=1|52=20261215-09:00:00.000|11=O1|10=000|";
  const std::string ack = "8=FIX.4.4|9=0|35=8|49=B|56=A|34=1|52=20261215-09:00:00.050|11=O1|150=0|39=0|10=000|";
  struct Case {
    std::string order_prefix, ack_prefix;
    std::vector<std::string> options;
    double ack_ms;
  };
  // With full dated prefixes on both lines the latency is 400 - 100 = 300 ms, and the compact form
  // gives 250 - 100 = 150. Every other case falls back to SendingTime, 50 ms.
  const std::vector<Case> cases = {
      {"2026-12-15 09:00:00.100 OUT ", "2026-12-15 09:00:00.400 IN ", {"--lines"}, 300},
      {"20261215-09:00:00.100 ", "20261215-09:00:00.250 ", {"--lines"}, 150},
      {"2026-12-15 09:00:00.100 OUT ", "2026-12-15 09:00:00.400 IN ", {}, 50},  // not read by lines
      {"2026-12-15 09:00:00.100 OUT ", "IN ", {"--lines"}, 50},                   // one has none
      {"09:00:00.100 OUT ", "09:00:00.400 IN ", {"--lines"}, 50},                 // no dates
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.order_prefix + c.ack_prefix + (c.options.empty() ? "" : " --lines"));
    std::vector<std::string> options = {"--summary", "--json"};
    options.insert(options.end(), c.options.begin(), c.options.end());
    const Result summary = decode(options, c.order_prefix + order + "\n" + c.ack_prefix + ack + "\n");
    ASSERT_EQ(summary.status, 0) << summary.err;
    const nlohmann::json figures = nlohmann::json::parse(summary.out).at("latency_ms").at("ack");
    EXPECT_EQ(figures.at("count"), 1);
    // count is 1, so max is the one measured latency.
    EXPECT_DOUBLE_EQ(figures.at("max").get<double>(), c.ack_ms);
  }
}

// Separators people write, with values holding parts of them where a reader can still tell.
struct SeparatorCase {
  std::string option;  // as given to --separator
  std::string text;    // as it stands in the log
};

// Option and text differ only for "\\t", where the option is a backslash and t while the log holds
// a real tab. "\\001" stands as four characters in both.
const std::vector<SeparatorCase> SEPARATORS = {
    {"<SOH>", "<SOH>"}, {"[SOH]", "[SOH]"}, {";", ";"},   {"\\001", "\\001"}, {"\\t", "\t"},
    {"\t", "\t"},       {" ", " "},         {"^^", "^^"}, {"<>", "<>"},
};

// A value of letters, digits and blanks with pieces of the separator inside, each followed by a
// letter or by digits and a letter, so that it never looks like the start of a field.
std::string value_with_pieces(std::mt19937& random, const std::string& separator) {
  static const std::string plain = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789 .-";
  // The leading 'v' keeps the value non-empty and never starting with a separator piece.
  std::string value(1, 'v');
  const std::size_t parts = random() % 4;
  for (std::size_t i = 0; i < parts; ++i) {
    for (std::size_t n = random() % 6; n > 0; --n) value += plain[random() % plain.size()];
    const std::size_t from = random() % separator.size();
    // The piece is separator[from, to), at least one character and possibly the whole separator.
    // For "<SOH>", from 1 with an offset of 2 gives to 4 and the piece "SOH".
    const std::size_t to = from + 1 + random() % (separator.size() - from);
    value += separator.substr(from, to - from);
    if (random() % 2) value += std::to_string(random() % 100);
    // The closing 'z' means digits after a piece are never followed by '=', so no piece plus
    // digits reads as a new "tag=" field.
    value += 'z';
  }
  return value;
}

std::vector<Fields> separator_messages(std::mt19937& random, const std::string& separator, std::size_t count) {
  static const std::vector<std::string> tags = {"11", "38", "44", "55", "58", "100", "9999", "448"};
  std::vector<Fields> messages;
  for (std::size_t m = 0; m < count; ++m) {
    // BodyLength (9) is a random 50..249 unrelated to the body. MsgType alternates, "8" for even m
    // and "D" for odd.
    Fields fields = {{"8", "FIX.4.4"}, {"9", std::to_string(50 + random() % 200)}, {"35", m % 2 ? "D" : "8"}};
    for (std::size_t n = 1 + random() % 6; n > 0; --n) {
      fields.emplace_back(tags[random() % tags.size()], value_with_pieces(random, separator));
    }
    // Each message ends with a random three-digit CheckSum, which closes it.
    fields.emplace_back("10", std::to_string(100 + random() % 900));
    messages.push_back(std::move(fields));
  }
  return messages;
}

// The log with `separator` after each field, a message a line or all on one line.
std::string log_of(const std::vector<Fields>& messages, const std::string& separator, bool line_each) {
  std::string text;
  // With line_each false the messages run together on one line with no newline at all, not even at
  // the end.
  for (const Fields& fields : messages) text += message_text(fields, separator) + (line_each ? "\n" : "");
  return text;
}

TEST(DecodeSeparator, ReadsAsTheSameLogWithSohBetweenFields) {
  // A fixed seed, shared across every separator and layout in turn, keeps the generated logs the
  // same on every run.
  std::mt19937 random(20261215);
  for (const SeparatorCase& separator : SEPARATORS) {
    for (const bool line_each : {true, false}) {
      // Enough messages that the program reads the log in several blocks, some cut inside one.
      const std::size_t count = line_each ? 5000 : 300;
      SCOPED_TRACE("separator '" + separator.option + "', " + (line_each ? "a message a line" : "one line"));
      const std::vector<Fields> messages = separator_messages(random, separator.text, count);
      const std::string soh = log_of(messages, "\x01", line_each);
      const std::string separated = log_of(messages, separator.text, line_each);
      // The SOH form, read with default settings, is the reference every separated reading must
      // match byte for byte.
      const Result expected = decode({"--json"}, soh);
      ASSERT_EQ(expected.status, 0);
      // The records are those the generator planted.
      const std::vector<nlohmann::json> lines = json_lines(expected.out);
      ASSERT_EQ(lines.size(), messages.size());
      // Checking the reference against the planted fields keeps the comparison below from passing
      // on two equally wrong outputs.
      for (std::size_t i = 0; i < lines.size(); ++i) ASSERT_EQ(json_fields(lines[i]), messages[i]) << i;

      // The named separator and "auto" detection must each give exactly the reference output.
      for (const std::string& option : {separator.option, std::string("auto")}) {
        SCOPED_TRACE(option);
        const Result read = decode({"--json", "--separator", option}, separated);
        EXPECT_EQ(read.status, 0);
        EXPECT_EQ(read.err, "");
        // EXPECT_TRUE with == avoids printing outputs of thousands of lines, and std::mismatch
        // reports only the offset of the first differing byte.
        EXPECT_TRUE(read.out == expected.out) << "the first difference at byte "
                                              << std::mismatch(read.out.begin(), read.out.end(), expected.out.begin(),
                                                               expected.out.end()).first - read.out.begin();
      }
      if (line_each) {
        // By lines, the named separator is checked against the SOH log, also read by lines,
        // through the CSV writer.
        const Result by_lines = decode({"--lines", "--csv", "--separator", separator.option}, separated);
        const Result soh_by_lines = decode({"--lines", "--csv"}, soh);
        EXPECT_EQ(by_lines.status, 0);
        EXPECT_TRUE(by_lines.out == soh_by_lines.out);
      }
    }
  }
}

TEST(DecodeSeparator, RefusesAnEmptySeparator) {
  // No input is given: the option is refused before any reading, with the usage status 2 and the
  // option named on standard error.
  const Result refused = decode({"--separator", ""});
  EXPECT_EQ(refused.status, 2);
  EXPECT_EQ(refused.out, "");
  EXPECT_NE(refused.err.find("--separator"), std::string::npos);
}

// RFC 4180 records read back: fields separated by commas, records ended by CRLF, a quoted field
// with its quotes doubled and any comma or line break inside.
std::vector<std::vector<std::string>> read_csv(const std::string& text) {
  std::vector<std::vector<std::string>> records;
  std::vector<std::string> record;
  std::string field;
  std::size_t at = 0;
  while (at < text.size()) {
    // A quote opens quoted text: "" inside it adds one quote, and a lone quote closes it. So
    // `a,"b""c"\r\n` gives the record {"a", "b\"c"}.
    if (text[at] == '"') {
      for (++at; at < text.size(); ++at) {
        if (text[at] == '"') {
          if (at + 1 < text.size() && text[at + 1] == '"') {
            field += '"';
            ++at;
          } else {
            ++at;
            break;
          }
        } else {
          field += text[at];
        }
      }
    }
    if (at >= text.size()) break;
    if (text[at] == ',') {
      record.push_back(std::move(field));
      field.clear();
      ++at;
    } else if (text.compare(at, 2, "\r\n") == 0) {
      record.push_back(std::move(field));
      field.clear();
      records.push_back(std::move(record));
      record.clear();
      at += 2;
    } else {
      field += text[at++];
    }
  }
  // Whatever is left in field or record is a last record not ended by CRLF.
  EXPECT_TRUE(field.empty() && record.empty()) << "the text does not end with CRLF";
  return records;
}

struct CsvMessage {
  // label is the expected Message column, side_code the 54 value written, and side the word Detail
  // is expected to show for it.
  std::string type, label, sender, target, time, id, side_code, side, qty, symbol, text;
  std::vector<std::string> extra;  // more fields, "TAG=VALUE", after the planted ones
};

TEST(DecodeCsv, WritesTheTimelinesColumnsAndTheTagsAskedFor) {
  // The first text holds a comma and quotes, the third a line break, so both need CSV quoting. The
  // first message's extra fields repeat 44, and only 12.5, the first, is expected.
  const std::vector<CsvMessage> planted = {
      {"D", "NewOrderSingle", "BUYER", "SELLER", "09:00:00.125", "O1", "1", "BUY", "100", "MSFT", "first, \"quoted\"",
       {"44=12.5", "44=99", "150=0"}},
      {"0", "Heartbeat", "SELLER", "BUYER", "09:00:30", "", "", "", "", "", "", {}},
      {"F", "OrderCancelRequest", "BUYER", "SELLER", "09:01:00.000001", "O2", "2", "SELL", "", "IBM",
       "two\nlines", {"39=0"}},
  };
  std::string log;
  for (const CsvMessage& m : planted) {
    // SendingTime is written as "20261215-" plus time, and the Time column must hold the time part
    // as written, from "09:00:30" to microseconds.
    log += "8=FIX.4.4|9=0|35=" + m.type + "|49=" + m.sender + "|56=" + m.target + "|52=20261215-" + m.time + "|";
    if (!m.id.empty()) log += "11=" + m.id + "|";
    if (!m.side_code.empty()) log += "54=" + m.side_code + "|";
    if (!m.qty.empty()) log += "38=" + m.qty + "|";
    if (!m.symbol.empty()) log += "55=" + m.symbol + "|";
    if (!m.text.empty()) log += "58=" + m.text + "|";
    for (const std::string& field : m.extra) log += field + "|";
    log += "10=000|\n";
  }
  // Tags are listed with blanks or commas. 9999 is in no message, so its column must come out
  // empty.
  const Result csv = decode({"--csv", "--columns", "38 44 39,150 58 9999"}, log);
  ASSERT_EQ(csv.status, 0) << csv.err;
  const std::vector<std::vector<std::string>> records = read_csv(csv.out);
  ASSERT_EQ(records.size(), planted.size() + 1);
  EXPECT_EQ(records[0], (std::vector<std::string>{"Row", "Time", "Sender", "Target", "Message", "Client order ID",
                                                  "Detail", "38", "44", "39", "150", "58", "9999"}));
  for (std::size_t i = 0; i < planted.size(); ++i) {
    const CsvMessage& m = planted[i];
    // Detail joins side word, quantity, symbol and text with two blanks, skipping empty ones: the
    // first message gives "BUY  100  MSFT  first, \"quoted\"" and the Heartbeat "".
    std::string detail;
    for (const std::string& part : {m.side, m.qty, m.symbol, m.text}) {
      if (part.empty()) continue;
      detail += (detail.empty() ? "" : "  ") + part;
    }
    // Returns the first extra field with the tag, so 44 gives "12.5", and "" when absent.
    const auto value = [&](const std::string& tag) {
      for (const std::string& field : m.extra) {
        if (field.starts_with(tag + "=")) return field.substr(tag.size() + 1);
      }
      return std::string();
    };
    // Rows are numbered from 0, and columns 38 and 58 repeat quantity and text beside Detail.
    EXPECT_EQ(records[i + 1], (std::vector<std::string>{std::to_string(i), m.time, m.sender, m.target, m.label, m.id,
                                                        detail, m.qty, value("44"), value("39"), value("150"), m.text,
                                                        ""}))
        << i;
  }
}

TEST(DecodeCsv, ReadByLinesItAddsTheReceiveTimeAndDirection) {
  // One dated line with IN, one other line, and one line whose prefix holds only "OUT", so that
  // row's Received is empty.
  const std::string log = "2026-12-15 09:00:00.446 IN " + message_text(ORDER) + "\n" + "garbage\n" + "OUT " +
                          message_text(ORDER) + "\n";
  const Result csv = decode({"--csv", "--lines", "--columns", "11"}, log);
  ASSERT_EQ(csv.status, 0);
  EXPECT_EQ(csv.err, "tagwright-decode: 1 other line skipped\n");
  const std::vector<std::vector<std::string>> records = read_csv(csv.out);
  ASSERT_EQ(records.size(), 3u);
  // Received and Direction are inserted right after Row when reading by lines.
  EXPECT_EQ(records[0], (std::vector<std::string>{"Row", "Received", "Direction", "Time", "Sender", "Target",
                                                  "Message", "Client order ID", "Detail", "11"}));
  EXPECT_EQ(std::vector<std::string>(records[1].begin(), records[1].begin() + 3),
            (std::vector<std::string>{"0", "2026-12-15 09:00:00.446", "in"}));
  EXPECT_EQ(std::vector<std::string>(records[2].begin(), records[2].begin() + 3),
            (std::vector<std::string>{"1", "", "out"}));
  // The last cell is the asked-for column 11.
  EXPECT_EQ(records[1].back(), "ORD7");
}

// A cell a spreadsheet would run as a formula never starts the cell as the log wrote it.
TEST(DecodeCsv, GuardsCellsThatWouldRunAsFormulas) {
  // Cells starting with =, @, + or - get a leading apostrophe unless the value is a plain number:
  // "-2.5" and "+7" stay, "-2+3" does not.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"=HYPERLINK(\"http://x\",\"y\")", "'=HYPERLINK(\"http://x\",\"y\")"},
      {"@SUM(A1:A9)", "'@SUM(A1:A9)"},
      {"+cmd", "'+cmd"},
      {"-2+3", "'-2+3"},
      {"-2.5", "-2.5"},
      {"+7", "+7"},
      {"plain", "plain"},
  };
  for (const auto& [value, cell] : cases) {
    SCOPED_TRACE(value);
    // The value is put in SenderCompID (49) and Text (58), so the guard must apply in Sender,
    // Detail and the 58 column alike.
    const Result csv = decode({"--csv", "--columns", "58"},
                              "8=FIX.4.4|9=0|35=0|49=" + value + "|56=B|58=" + value + "|10=000|\n");
    ASSERT_EQ(csv.status, 0);
    const std::vector<std::vector<std::string>> records = read_csv(csv.out);
    ASSERT_EQ(records.size(), 2u);
    // The HYPERLINK case holds a comma and quotes, so this also relies on read_csv unquoting the
    // cell.
    EXPECT_EQ(records[1][2], cell);  // Sender
    EXPECT_EQ(records[1][6], cell);  // Detail
    EXPECT_EQ(records[1][7], cell);  // 58
  }
}

TEST(DecodeCsv, RefusesOptionsItCannotServe) {
  // --csv with --json or --summary, --columns without --csv, a non-numeric tag, an empty list, and
  // --columns lacking its value.
  const std::vector<std::vector<std::string>> refused = {
      {"--csv", "--json"}, {"--csv", "--summary"}, {"--columns", "38"}, {"--csv", "--columns", "38 x"},
      {"--csv", "--columns", ""}, {"--csv", "--columns"},
  };
  for (const std::vector<std::string>& args : refused) {
    const Result result = decode(args);
    // Every case has at least two arguments, so args[1] is always there.
    EXPECT_EQ(result.status, 2) << args[0] << " " << args[1];
    EXPECT_EQ(result.out, "");
  }
}

}  // namespace

namespace {

// --rows: one row a message, numbered across the files of one log, each with the file it was
// read from and, read by lines, what its prefix says.
TEST(DecodeRows, NumbersTheLogsMessagesAndSaysWhereAndWhenEachWasRead) {
  const std::string first = temp_path("rows-first.log");
  const std::string second = temp_path("rows-second.log");
  write_file(first, "2026-12-15 09:00:00.446 IN " + message_text(ORDER) + "\ngarbage\nOUT " + message_text(ORDER) +
                        "\n");
  write_file(second, "09:00:01 RX " + message_text(ORDER) + "\n");
  // Two files read by lines in one run, so row numbers carry on into the second file.
  const Result rows = decode({"--rows", "--lines", first, second});
  ASSERT_EQ(rows.status, 0) << rows.err;
  const std::vector<nlohmann::json> lines = json_lines(rows.out);
  ASSERT_EQ(lines.size(), 3u);
  struct Expected {
    std::uint64_t row;
    std::string file;
    std::string received;
    std::int64_t received_ms;
    std::string direction;
  };
  // 2026-12-15 09:00:00.446 read as UTC is 1797325200446 ms since the Unix epoch. A missing
  // receive time gives "" and 0.
  const std::vector<Expected> expected = {
      {0, first, "2026-12-15 09:00:00.446", 1797325200446, "in"},
      {1, first, "", 0, "out"},
      {2, second, "09:00:01", 0, "in"},  // a time of day without a date: no milliseconds
  };
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(lines[i]["row"], expected[i].row) << i;
    EXPECT_EQ(lines[i]["file"], expected[i].file) << i;
    EXPECT_EQ(lines[i]["received"], expected[i].received) << i;
    EXPECT_EQ(lines[i]["received_ms"], expected[i].received_ms) << i;
    EXPECT_EQ(lines[i]["direction"], expected[i].direction) << i;
    EXPECT_EQ(lines[i]["cl_ord_id"], "ORD7") << i;
    // raw holds the message with SOH delimiters even though the log wrote "|".
    EXPECT_EQ(lines[i]["raw"], message_text(ORDER, "\x01")) << i;
  }
  std::remove(first.c_str());
  std::remove(second.c_str());
}

TEST(DecodeRows, EachMessageIsOfTheFileItWasReadFrom) {
  const std::string first = temp_path("rows-a.log");
  const std::string second = temp_path("rows-b.log");
  // The first file ends without a newline, so its last message must not run into the second file's
  // first.
  write_file(first, message_text(ORDER, "\x01") + "\n" + message_text(ORDER, "\x01"));
  write_file(second, message_text(ORDER, "\x01") + "\n");
  const Result rows = decode({"--rows", first, second});
  ASSERT_EQ(rows.status, 0) << rows.err;
  const std::vector<nlohmann::json> lines = json_lines(rows.out);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0]["file"], first);
  EXPECT_EQ(lines[1]["file"], first);
  EXPECT_EQ(lines[2]["file"], second);
  std::remove(first.c_str());
  std::remove(second.c_str());
}

TEST(DecodeRows, WithoutLinesThePrefixIsNotReadAndStandardInputIsNamedDash) {
  const Result rows = decode({"--rows"}, message_text(ORDER) + "\n");
  ASSERT_EQ(rows.status, 0);
  const std::vector<nlohmann::json> lines = json_lines(rows.out);
  ASSERT_EQ(lines.size(), 1u);
  EXPECT_EQ(lines[0]["file"], "-");
  // Under --rows, received and direction are present but empty without --lines, unlike --json
  // where they are left out.
  EXPECT_EQ(lines[0]["received"], "");
  EXPECT_EQ(lines[0]["direction"], "");
  // msg_seq_num is ORDER's 34=7, printed as a number.
  EXPECT_EQ(lines[0]["msg_seq_num"], 7);
}

}  // namespace
