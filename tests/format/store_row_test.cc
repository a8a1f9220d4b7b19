/*
 * Tests append_store_row, which writes one message as a single-line JSON object whose members are
 * the STORE_COLUMNS in table order. The members are filled from tags, parsed times, per-line place
 * details and the raw text. Other tests check escaping of control bytes, and slicing a huge value
 * through a drain callback. The last test checks that schema.sql and README.md under the source
 * directory list the same columns.
 */
#include "format/store_row.h"

#include <gtest/gtest.h>

#include <fstream>
#include <nlohmann/json.hpp>
#include <sstream>
#include <string>
#include <vector>

#include "format/store_columns.h"
#include "parser/parse_message.h"

namespace tagwright::format {
namespace {

using nlohmann::json;

// Checks the shape every row must have, ending in }\n with no other newline, then parses it for
// the column checks.
json row_of(std::string_view chunk, const StoreRowPlace& place = {}) {
  std::string out;
  append_store_row(out, parser::parse_message(chunk), place);
  EXPECT_TRUE(out.ends_with("}\n"));
  EXPECT_EQ(out.find('\n'), out.size() - 1) << "one line a message";
  return json::parse(out);
}

TEST(StoreRow, HasEveryColumnInTheTablesOrder) {
  const json row = row_of("8=FIX.4.4|35=0|49=A|56=B|34=1|10=000");
  std::vector<std::string> names;
  for (const auto& [name, value] : row.items()) names.push_back(name);
  // nlohmann orders members by name: compare as sets of the same size, and check the order in
  // the text itself.
  ASSERT_EQ(names.size(), STORE_COLUMNS.size());
  std::string out;
  append_store_row(out, parser::parse_message("8=FIX.4.4|35=0"), {});
  std::size_t at = 0;
  for (const StoreColumn& column : STORE_COLUMNS) {
    // Each search starts at the previous match, so finding every column in turn proves the text
    // lists them in STORE_COLUMNS order.
    const std::size_t found = out.find("\"" + std::string(column.name) + "\":", at);
    ASSERT_NE(found, std::string::npos) << column.name << " missing or out of order";
    at = found;
    EXPECT_TRUE(row.contains(column.name)) << column.name;
  }
}

struct Case {
  const char* what;
  std::string chunk;
  const char* column;
  json expected;
};

TEST(StoreRow, TakesEachColumnFromItsSource) {
  const std::string order =
      "8=FIX.4.4|9=120|35=8|49=VENUE|56=ALGO|34=42|52=20261215-09:30:00.123456789|11=C1|41=C0|37=O1|150=F|39=2|"
      "55=MSFT|54=1|38=100|44=412.5|32=40|31=412.25|58=part|10=000";
  const std::vector<Case> cases = {
      {"BeginString", order, "begin_string", "FIX.4.4"},
      {"SenderCompID", order, "sender_comp_id", "VENUE"},
      {"TargetCompID", order, "target_comp_id", "ALGO"},
      {"MsgSeqNum as a number", order, "msg_seq_num", 42},
      {"MsgType", order, "msg_type", "8"},
      {"SendingTime as written", order, "sending_time", "20261215-09:30:00.123456789"},
      {"SendingTime in milliseconds", order, "sending_time_ms", 1797327000123LL},
      {"SendingTime in nanoseconds", order, "sending_time_ns", 1797327000123456789LL},
      {"ClOrdID", order, "cl_ord_id", "C1"},
      {"OrigClOrdID", order, "orig_cl_ord_id", "C0"},
      {"OrderID", order, "order_id", "O1"},
      {"ExecType", order, "exec_type", "F"},
      {"OrdStatus", order, "ord_status", "2"},
      {"Symbol", order, "symbol", "MSFT"},
      {"Side as its code", order, "side", "1"},
      {"OrderQty", order, "order_qty", "100"},
      {"Price", order, "price", "412.5"},
      {"LastQty", order, "last_qty", "40"},
      {"LastPx", order, "last_px", "412.25"},
      {"Text", order, "text", "part"},
      {"the session names the lower CompID first", order, "session", "FIX.4.4 ALGO VENUE"},
      {"the session is the same from the other side", "8=FIX.4.4|35=D|49=ALGO|56=VENUE", "session",
       "FIX.4.4 ALGO VENUE"},
      {"a missing text is empty", "8=FIX.4.4|35=0|49=A", "cl_ord_id", ""},
      {"a missing number is 0", "8=FIX.4.4|35=0|49=A", "msg_seq_num", 0},
      {"a MsgSeqNum that is not a number is 0", "8=FIX.4.4|34=4x", "msg_seq_num", 0},
      {"an unreadable SendingTime is 0", "8=FIX.4.4|52=09:30:00", "sending_time_ms", 0},
      {"an unreadable SendingTime is kept as text", "8=FIX.4.4|52=09:30:00", "sending_time", "09:30:00"},
      {"the first of a repeated tag counts", "8=FIX.4.4|35=8|58=first|58=second", "text", "first"},
      {"every tag as a number, in order; 0 for one that is not", "8=FIX.4.4|35=0|x=1|58=a", "tags",
       json::array({8, 35, 0, 58})},
      {"every value, in order", "8=FIX.4.4|35=0|x=1|58=a", "values", json::array({"FIX.4.4", "0", "1", "a"})},
      {"raw: every field followed by SOH", "8=FIX.4.4|35=0|10=000", "raw", "8=FIX.4.4\x01" "35=0\x01" "10=000\x01"},
      {"no receive time without a line prefix", order, "received", ""},
      {"no direction without a line prefix", order, "direction", ""},
      {"the label", order, "msg_type_label", parser::parse_message(order).label},
  };
  for (const Case& c : cases) {
    const json row = row_of(c.chunk);
    EXPECT_EQ(row[c.column], c.expected) << c.what;
  }
}

TEST(StoreRow, KeepsControlCharactersAndQuotesAsJsonEscapes) {
  std::string out;
  append_store_row(out, parser::parse_message("8=FIX.4.4|58=a\"b\\c\x02\nd"), {});
  EXPECT_NE(out.find(R"("text":"a\"b\\c\u0002\nd")"), std::string::npos) << out;
  EXPECT_EQ(json::parse(out)["raw"], "8=FIX.4.4\x01" "58=a\"b\\c\x02\nd\x01");
}

TEST(StoreRow, SaysWhereTheMessageWasReadAndWhen) {
  StoreRowPlace place;
  place.row = 7;
  place.file = "engine.log";
  place.received = "2026-12-15 09:30:00.250";
  place.received_ns = 1797327000250000000LL;
  place.direction = "in";
  const json row = row_of("8=FIX.4.4|35=0", place);
  EXPECT_EQ(row["row"], 7);
  EXPECT_EQ(row["file"], "engine.log");
  EXPECT_EQ(row["received"], "2026-12-15 09:30:00.250");
  // received_ms follows received_ns, not the received text: after the reset below, the text is
  // unchanged but received_ms becomes 0.
  EXPECT_EQ(row["received_ms"], 1797327000250LL);
  EXPECT_EQ(row["direction"], "in");
  place.received_ns.reset();
  EXPECT_EQ(row_of("8=FIX.4.4|35=0", place)["received_ms"], 0) << "a time without a date";
}

TEST(StoreRow, WritesAHugeValueOutInSlices) {
  const std::string value(1 << 20, 'x');
  std::string out;
  std::string written;
  std::size_t largest = 0;
  // A 4096 drain size against a 1 MiB value: the callback gets parts and must clear them, and out
  // keeps the tail.
  append_store_row(out, parser::parse_message("8=FIX.4.4|58=" + value), {}, 1 << 12, [&](std::string& part) {
    largest = std::max(largest, part.size());
    written += part;
    part.clear();
  });
  written += out;
  // Each part stays below 16 KiB, four times the drain size, so the value never sits whole in one
  // part.
  EXPECT_LT(largest, std::size_t{1} << 14);
  EXPECT_EQ(json::parse(written)["text"], value);
}

std::string source_file(const std::string& path) {
  // A file that cannot be opened gives an empty string, which the ASSERT on the schema catches.
  std::ifstream in(std::string(TAGWRIGHT_SOURCE_DIR) + "/" + path);
  std::stringstream text;
  text << in.rdbuf();
  return text.str();
}

// The schema and the README name the columns as the table does: the schema each with its type,
// in the table's order.
TEST(StoreColumns, TheSchemaAndTheReadmeNameEveryColumn) {
  const std::string schema = source_file("data/clickhouse/schema.sql");
  const std::string readme = source_file("README.md");
  ASSERT_FALSE(schema.empty());
  std::size_t at = 0;
  for (const StoreColumn& column : STORE_COLUMNS) {
    // A column line is four spaces, the name, a space and the clickhouse_type of its type. It ends
    // in a comma, or in a newline alone for the last column.
    const std::string line = "    " + std::string(column.name) + " " + std::string(clickhouse_type(column.type));
    // Trying the comma form first matches every column but the last, and at advances so order is
    // checked as in the row test.
    const std::size_t found = schema.find(line + ",\n", at) != std::string::npos ? schema.find(line + ",\n", at)
                                                                                 : schema.find(line + "\n", at);
    EXPECT_NE(found, std::string::npos) << line << " missing from schema.sql or out of order";
    if (found != std::string::npos) at = found;
    EXPECT_NE(readme.find("| `" + std::string(column.name) + "` |"), std::string::npos)
        << column.name << " missing from the README's column list";
  }
  // No column in the schema that the rows lack: as many column lines as the table has.
  std::size_t schema_columns = 0;
  // Only the table's body, from its CREATE TABLE line up to ENGINE, is counted, so other
  // statements add no lines.
  const std::string table = schema.substr(schema.find("CREATE TABLE IF NOT EXISTS fix.messages\n"));
  std::istringstream lines(table.substr(0, table.find("ENGINE")));
  for (std::string text; std::getline(lines, text);) {
    if (text.starts_with("    ") && text.find(' ', 4) != std::string::npos) ++schema_columns;
  }
  EXPECT_EQ(schema_columns, STORE_COLUMNS.size());
}

}  // namespace
}  // namespace tagwright::format
