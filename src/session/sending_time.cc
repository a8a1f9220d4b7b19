/*
 * Parses a SendingTime into nanoseconds since the epoch: it checks the fixed separators, reads
 * each field through digits(), range-checks them, scales an optional fraction to nine digits, and
 * hands the date and nanoseconds of the day to parser::utc_ns.
 */
#include "session/sending_time.h"

#include "parser/civil_date.h"

namespace tagwright::session {

namespace {

// The digits text[at, at + count) as a number, or -1 when one is not a digit.
int digits(std::string_view text, std::size_t at, std::size_t count) {
  // At most 9 digits are read at a time, so value stays below 10^9 and fits an int.
  int value = 0;
  for (std::size_t i = at; i < at + count; ++i) {
    if (text[i] < '0' || text[i] > '9') return -1;
    value = value * 10 + (text[i] - '0');
  }
  return value;
}

}  // namespace

std::optional<std::int64_t> sending_time_ns(std::string_view text) {
  // YYYYMMDD-HH:MM:SS is 17 characters.
  if (text.size() < 17 || text[8] != '-' || text[11] != ':' || text[14] != ':') return std::nullopt;
  const int year = digits(text, 0, 4);
  const int month = digits(text, 4, 2);
  const int day = digits(text, 6, 2);
  const int hour = digits(text, 9, 2);
  const int minute = digits(text, 12, 2);
  // 60 is a leap second.
  const int second = digits(text, 15, 2);
  if (year < 0 || !parser::valid_date(year, month, day) || hour < 0 || hour > 23 ||
      minute < 0 || minute > 59 || second < 0 || second > 60) {
    return std::nullopt;
  }
  std::int64_t fraction_ns = 0;
  if (text.size() > 17) {
    // Text of exactly 18 characters leaves 0 fraction digits and is refused, as is a tenth digit.
    const std::size_t fraction_digits = text.size() - 18;
    if (text[17] != '.' || fraction_digits < 1 || fraction_digits > 9) return std::nullopt;
    const int fraction = digits(text, 18, fraction_digits);
    if (fraction < 0) return std::nullopt;
    fraction_ns = fraction;
    // Pads the fraction to nanoseconds: ".25" reads as 25 and becomes 250000000.
    for (std::size_t i = fraction_digits; i < 9; ++i) fraction_ns *= 10;
  }
  const std::int64_t seconds_of_day = hour * 3600 + minute * 60 + second;
  return parser::utc_ns(year, month, day, seconds_of_day * 1'000'000'000 + fraction_ns);
}

}  // namespace tagwright::session
