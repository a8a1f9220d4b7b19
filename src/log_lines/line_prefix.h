#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace tagwright::log_lines {

enum class Direction { none, in, out };

// What the text before "8=FIX" on an engine's log line says about the message.
struct LinePrefix {
  // The time stamp exactly as the line writes it (brackets left out); empty when there is none.
  std::string_view received;
  // That time in nanoseconds: since 1970-01-01 UTC when it has a date (an offset applied), since
  // midnight when it is a bare time of day.
  std::optional<std::int64_t> received_ns;
  bool has_date = false;
  // The direction the line states as a word or an arrow standing alone.
  Direction direction = Direction::none;

  friend bool operator==(const LinePrefix&, const LinePrefix&) = default;
};

// Reads a prefix such as "20261215-09:00:00.446 : ", "2026-12-15 09:00:00,446 INFO [FIX.IN] " or
// "[2026-12-15T09:00:00.446Z] <- ". Time stamps read: YYYYMMDD-HH:MM:SS, ISO 8601 (a blank or "T"
// between date and time, "." or "," before the fraction, an optional "Z" or offset) and a bare
// HH:MM:SS, each with a fraction of 1 to 9 digits or none; the first one in the prefix counts.
// Directions: IN/OUT, incoming/outgoing, inbound/outbound, received/sent, recv/send, RX/TX in any
// case, and the arrows <- -> << >>, each with no letter or digit beside it (so "A->B" in a
// session name is none); a prefix naming both directions states none.
LinePrefix read_line_prefix(std::string_view prefix);

// The receive time that measures latencies (since 1970 UTC): a time stamp with a date; a bare time
// of day is none, as it cannot be told apart from the next day's.
std::optional<std::int64_t> dated_received_ns(const LinePrefix& prefix);

// The time of day of a time stamp as read_line_prefix gives it (LinePrefix::received), as the log
// writes it, with the digits of its fraction: "09:00:00.446" of "20261215-09:00:00.446" or of
// "2026-12-15T09:00:00.446Z". Empty when `received` is.
std::string_view received_time_of_day(std::string_view received);

}  // namespace tagwright::log_lines
