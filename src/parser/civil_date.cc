#include "parser/civil_date.h"

namespace tagwright::parser {

bool valid_date(int year, int month, int day) {
  constexpr int DAYS[] = {31, 28, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
  if (month < 1 || month > 12 || day < 1) return false;
  const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
  return day <= (month == 2 && leap ? 29 : DAYS[month - 1]);
}

// Counted by eras of 400 years, which repeat exactly.
std::int64_t days_from_civil(int year, int month, int day) {
  year -= month <= 2 ? 1 : 0;
  const int era = (year >= 0 ? year : year - 399) / 400;
  const int year_of_era = year - era * 400;
  const int day_of_year = (153 * (month + (month > 2 ? -3 : 9)) + 2) / 5 + day - 1;
  const int day_of_era = year_of_era * 365 + year_of_era / 4 - year_of_era / 100 + day_of_year;
  return static_cast<std::int64_t>(era) * 146097 + day_of_era - 719468;
}

std::optional<std::int64_t> utc_ns(int year, int month, int day, std::int64_t ns_of_day) {
  constexpr std::int64_t NS_PER_DAY = 86'400LL * 1'000'000'000;
  // 2^63 ns is a little over 106,751 days: within half of that, the difference of any two times
  // (a latency, a silence) fits as well.
  constexpr std::int64_t FARTHEST_DAY = 53'000;
  const std::int64_t days = days_from_civil(year, month, day);
  if (days < -FARTHEST_DAY || days > FARTHEST_DAY || ns_of_day < 0 || ns_of_day >= NS_PER_DAY + 1'000'000'000) {
    return std::nullopt;  // a leap second is the day's 86,401st
  }
  return days * NS_PER_DAY + ns_of_day;
}

}  // namespace tagwright::parser
