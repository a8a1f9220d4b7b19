#pragma once

// A log whose rows an export must keep or drop, with what each kept row must read as: orders
// marked Account(1)=KEEP or DROP, heartbeats (some marked KEEP), and Text values that a CSV file
// must carry safely (commas, quotes, would-be formulas, plain numbers, UTF-8). And a small RFC 4180
// reader to read an exported file back.

#include <cstddef>
#include <optional>
#include <string>
#include <vector>

namespace tagwright::test_support {

// A Text(58) value and the CSV cell a spreadsheet must see for it: a would-be formula gets a
// leading "'", a plain number does not.
struct TrickyText {
  const char* planted;
  const char* cell;
};

// An order marked KEEP: a row the timeline shows with "Only matches" on for 1=KEEP.
struct KeptRow {
  std::size_t position = 0;
  std::string time, sender, target, client_order_id, price;
  const TrickyText* text = nullptr;
};

struct PlantedLog {
  // One message a line, fields separated by "|".
  std::string text;
  std::vector<KeptRow> kept;
  // Heartbeats marked KEEP: " Skip heartbeats" drops them.
  std::size_t kept_heartbeats = 0;
  std::size_t messages = 0;
};

// A logon, then `orders` orders (two of three marked KEEP) with a heartbeat before every fourth.
PlantedLog planted_log(std::size_t orders);

// The rows of a CSV text, each row's cells unquoted; none when the text is not RFC 4180 (a row
// not ended by CRLF, a quote that does not close).
std::optional<std::vector<std::vector<std::string>>> read_csv(const std::string& text);

}  // namespace tagwright::test_support
