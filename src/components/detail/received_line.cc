/*
 * Builds the detail panel's "Received" line from a message's line prefix: it reads the prefix,
 * takes the time of day of its received stamp, then appends the direction.
 */
#include "components/detail/received_line.h"

#include "log_lines/line_prefix.h"

namespace tagwright::components::detail {

std::string received_line(std::string_view line_prefix) {
  const log_lines::LinePrefix prefix = log_lines::read_line_prefix(line_prefix);
  const std::string_view time = log_lines::received_time_of_day(prefix.received);
  // Without a time there is no line at all, even when the prefix states a direction.
  if (time.empty()) return {};
  std::string line = "Received " + std::string(time);
  // A direction that is neither in nor out adds nothing after the time.
  if (prefix.direction == log_lines::Direction::in) line += ", IN";
  if (prefix.direction == log_lines::Direction::out) line += ", OUT";
  return line;
}

}  // namespace tagwright::components::detail
