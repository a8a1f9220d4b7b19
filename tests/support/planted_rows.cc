/*
 * Builds a pipe-delimited log together with the rows an export must keep, and reads a CSV text
 * back. Every message goes through one counting lambda. A row's position is taken just before its
 * order is written, so it is that message's zero-based index in the log.
 */
#include "planted_rows.h"

#include <cstdio>
#include <iterator>
#include <sstream>

namespace tagwright::test_support {
namespace {

// Each Text value is paired with the cell expected for it: values opening with =, + or @, and -rm,
// gain a leading quote, while -5 and -0.25 stay numbers.
constexpr TrickyText TEXTS[] = {
    {"plain words", "plain words"},
    {"a, comma", "a, comma"},
    {"say \"hi\"", "say \"hi\""},
    {"=HYPERLINK(\"http://x\")", "'=HYPERLINK(\"http://x\")"},
    {"+1+2", "'+1+2"},
    {"-5", "-5"},
    {"-0.25", "-0.25"},
    {"@SUM(A1)", "'@SUM(A1)"},
    {"-rm", "'-rm"},
    {"caf\xc3\xa9 \xe2\x82\xac", "caf\xc3\xa9 \xe2\x82\xac"},
};

}  // namespace

PlantedLog planted_log(std::size_t orders) {
  PlantedLog log;
  std::ostringstream out;
  std::size_t position = 0;
  const auto message = [&](const std::string& body) {
    // BodyLength is the body's length including its final '|'; the CheckSum is always 000 rather
    // than computed.
    out << "8=FIX.4.4|9=" << body.size() << "|" << body << "10=000|\n";
    ++position;
  };
  message("35=A|49=BUYER|56=SELLER|34=1|52=20261216-09:00:00.000|98=0|108=30|");
  for (std::size_t i = 0; i < orders; ++i) {
    // Orders i = 0, 2, 3, 5, 6, ... are kept, which is two of every three.
    const bool keep = i % 3 != 1;
    char time[32];
    // i = 61 gives 09:01:01.061.
    std::snprintf(time, sizeof time, "20261216-09:%02zu:%02zu.%03zu", (i / 60) % 60, i % 60, i % 1000);
    // With 9 orders, heartbeats come before i = 0, 4 and 8, and the ones at 0 and 8 carry 1=KEEP.
    if (i % 4 == 0) {
      message("35=0|49=SELLER|56=BUYER|34=" + std::to_string(i + 2) + "|52=" + time + "|" +
              (i % 8 == 0 ? "1=KEEP|" : ""));
      if (i % 8 == 0) ++log.kept_heartbeats;
    }
    KeptRow row;
    row.position = position;
    row.time = time;
    row.sender = i % 2 == 0 ? "BUYER" : "BUYER_2";
    row.target = "SELLER";
    row.client_order_id = "ORD-" + std::to_string(i);
    row.price = std::to_string(100 + i % 7) + ".25";
    row.text = &TEXTS[i % std::size(TEXTS)];
    message("35=D|49=" + row.sender + "|56=" + row.target + "|34=" + std::to_string(i + 2) + "|52=" + row.time +
            "|1=" + (keep ? "KEEP" : "DROP") + "|11=" + row.client_order_id + "|55=MSFT|54=1|38=100|44=" +
            row.price + "|58=" + row.text->planted + "|");
    if (keep) log.kept.push_back(row);
  }
  log.text = out.str();
  log.messages = position;
  return log;
}

std::optional<std::vector<std::vector<std::string>>> read_csv(const std::string& text) {
  std::vector<std::vector<std::string>> rows;
  std::vector<std::string> row;
  std::string cell;
  std::size_t i = 0;
  while (i < text.size()) {
    // A quote anywhere opens a quoted run, and a doubled quote inside it gives one quote. After
    // the closing quote the same cell goes on, so a"b"c reads as abc.
    if (text[i] == '"') {
      bool closed = false;
      for (++i; i < text.size(); ++i) {
        if (text[i] != '"') {
          cell += text[i];
        } else if (i + 1 < text.size() && text[i + 1] == '"') {
          cell += '"';
          ++i;
        } else {
          ++i;
          closed = true;
          break;
        }
      }
      if (!closed) return std::nullopt;
      continue;
    }
    if (text[i] == ',') {
      row.push_back(std::move(cell));
      cell.clear();
      ++i;
    } else if (text.compare(i, 2, "\r\n") == 0) {
      row.push_back(std::move(cell));
      cell.clear();
      rows.push_back(std::move(row));
      row.clear();
      i += 2;
    } else {
      cell += text[i++];
    }
  }
  // Any text after the last CRLF means the last row was not ended. An empty text gives zero rows.
  if (!row.empty() || !cell.empty()) return std::nullopt;
  return rows;
}


}  // namespace tagwright::test_support
