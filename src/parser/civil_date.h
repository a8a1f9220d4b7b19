#pragma once

#include <cstdint>
#include <optional>

namespace tagwright::parser {

// Whether year-month-day is a day of the proleptic Gregorian calendar.
bool valid_date(int year, int month, int day);

// Days from 1970-01-01 to that day (negative before it).
std::int64_t days_from_civil(int year, int month, int day);

// Nanoseconds since 1970-01-01 00:00 UTC of `ns_of_day` into that day (a leap second included);
// none for a day so far
// from 1970 (before 1824-11-22 or after 2115-02-10) that it, or its difference from another such
// time, would not fit in 64 bits.
std::optional<std::int64_t> utc_ns(int year, int month, int day, std::int64_t ns_of_day);

}  // namespace tagwright::parser
