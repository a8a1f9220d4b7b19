/*
 * Writes the timeline's rows as CSV. `append_header` writes the column names, and `append_row` is
 * called once per message. Each builds a vector of string_view cells, pointing into the message,
 * the row number and the detail, and passes them to format::append_csv_row. The header and the
 * rows must come from the same CsvTable, so that `with_prefix_` and `tags_` give them the same
 * columns.
 */
#include "components/timeline/csv_table.h"

#include <limits>
#include <string_view>

#include "components/timeline/row_summary.h"
#include "format/csv.h"

namespace tagwright::components::timeline {

std::string_view direction_name(log_lines::Direction direction) {
  switch (direction) {
    case log_lines::Direction::in: return "in";
    case log_lines::Direction::out: return "out";
    case log_lines::Direction::none: return "";
  }
  return "";
}

void CsvTable::append_header(std::string& out) const {
  std::vector<std::string_view> cells;
  // Nine covers the fixed columns at most: Row, the two prefix columns and the six headings.
  cells.reserve(9 + tags_.size());
  cells.emplace_back("Row");
  if (with_prefix_) {
    cells.emplace_back("Received");
    cells.emplace_back("Direction");
  }
  for (std::string_view heading : {"Time", "Sender", "Target", "Message", "Client order ID", "Detail"}) {
    cells.push_back(heading);
  }
  for (const std::string& tag : tags_) cells.emplace_back(tag);
  format::append_csv_row(out, cells);
}

void CsvTable::append_row(std::string& out, std::uint64_t row, const parser::FixMessage& message,
                          const log_lines::LinePrefix* prefix) {
  // The number and the detail are locals that the cells only view, so they must stay alive until
  // append_csv_row at the end.
  const std::string number = std::to_string(row);
  // The whole detail: a file has no need to shorten it as the window does.
  const format::ShownText detail =
      components::timeline::row_summary(message, std::numeric_limits<std::size_t>::max());
  std::vector<std::string_view>& cells = cells_;
  cells.clear();
  cells.emplace_back(number);
  if (with_prefix_) {
    cells.push_back(prefix != nullptr ? prefix->received : std::string_view());
    cells.push_back(prefix != nullptr ? direction_name(prefix->direction) : std::string_view());
  }
  for (std::string_view cell : {message.time, message.sender, message.target, message.label, message.client_order_id,
                                std::string_view(detail.text)}) {
    cells.push_back(cell);
  }
  const std::size_t first_tag = cells.size();
  // Resizing adds empty views, so a tag the message lacks is written as an empty cell.
  cells.resize(first_tag + tags_.size());
  // `filled_` stops a later repeat of a tag from overwriting its first value, and `left` ends the
  // scan of the fields once every tag has been found.
  filled_.assign(tags_.size(), false);
  std::size_t left = tags_.size();
  for (const parser::FixField& field : message.fields) {
    if (left == 0) break;
    for (std::size_t i = 0; i < tags_.size(); ++i) {
      if (!filled_[i] && field.tag == tags_[i]) {
        cells[first_tag + i] = field.value;
        filled_[i] = true;
        --left;
      }
    }
  }
  format::append_csv_row(out, cells);
}

}  // namespace tagwright::components::timeline
