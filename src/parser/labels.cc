/*
 * Maps a one-byte ExecType value to a constant execution label and trims a SendingTime value to
 * its time of day; both return views and allocate nothing.
 */
#include "parser/labels.h"

namespace tagwright::parser {

std::optional<std::string_view> exec_type_label(std::string_view exec_type) {
  // A longer value such as "F1" gives nothing, even when its first byte matches.
  if (exec_type.size() != 1) return std::nullopt;
  switch (exec_type[0]) {
    case 'F':
    case '2': return "ER FILL";
    case '1': return "ER PARTIAL";
    case '4':
    case 'C': return "ER CANCELED";
    case '8': return "Reject";
    default: return std::nullopt;
  }
}

std::string_view time_of_day(std::string_view sending_time) {
  std::size_t dash = sending_time.find('-');
  return dash == std::string_view::npos ? sending_time : sending_time.substr(dash + 1);
}

}  // namespace tagwright::parser
