#pragma once

#include <cstdint>

namespace tagwright::parser {

// Whether year-month-day is a day of the proleptic Gregorian calendar.
bool valid_date(int year, int month, int day);

// Days from 1970-01-01 to that day (negative before it).
std::int64_t days_from_civil(int year, int month, int day);

}  // namespace tagwright::parser
