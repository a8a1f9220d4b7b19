#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "log_lines/line_prefix.h"
#include "parser/fix_message.h"

namespace tagwright::components::timeline {

// The timeline's rows as CSV, as tagwright-decode --csv and the window's Export write them: a row
// per message with the timeline's columns (row, time, sender, target, message,
// client order ID, detail), with a log read by lines its receive time and direction after the
// row, then the value of each tag asked for: its first occurrence in the message, empty when it
// has none. Every cell is written by format::append_csv_cell (quoted as needed, guarded against
// formulas).
class CsvTable {
 public:
  CsvTable(std::vector<std::string> tags, bool with_prefix) : tags_(std::move(tags)), with_prefix_(with_prefix) {}

  void append_header(std::string& out) const;
  // `prefix`: the message's line prefix, with a log read by lines.
  void append_row(std::string& out, std::uint64_t row, const parser::FixMessage& message,
                  const log_lines::LinePrefix* prefix);

 private:
  std::vector<std::string> tags_;
  bool with_prefix_;
  // Kept from row to row for their room.
  std::vector<std::string_view> cells_;
  std::vector<bool> filled_;
};

// What a direction is called in the output: "in", "out", or empty.
std::string_view direction_name(log_lines::Direction direction);

}  // namespace tagwright::components::timeline
