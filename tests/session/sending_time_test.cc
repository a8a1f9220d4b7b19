/*
 * Tests sending_time_ns, which reads a UTC YYYYMMDD-HH:MM:SS timestamp with an optional fraction
 * into nanoseconds since 1970-01-01. It returns nullopt for text of the wrong shape or out of
 * range. A fraction of one to nine digits is scaled by its place, so ".4" is 400 ms and ".446123"
 * is 446,123 µs.
 */
#include "session/sending_time.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace tagwright::session {
namespace {

TEST(SendingTime, ReadsUtcTimesWithAnyFractionOfOneToNineDigits) {
  struct Case {
    const char* text;
    std::optional<std::int64_t> ns;
  };
  // 2026-12-15 is day 20,802 after 1970-01-01.
  constexpr std::int64_t DAY_NS = 20'802LL * 86'400 * 1'000'000'000;
  constexpr std::int64_t NINE_O_CLOCK = DAY_NS + 9LL * 3600 * 1'000'000'000;
  // Second 60 is accepted and counts one second past 23:59:59, the same instant as the next
  // midnight. A date that does not exist fails, and so do hour 24, month 13, a bare dot, ten
  // fraction digits, a comma, a space or a missing dash.
  const Case cases[] = {
      {"19700101-00:00:00", 0},
      {"20261215-09:00:00", NINE_O_CLOCK},
      {"20261215-09:00:00.4", NINE_O_CLOCK + 400'000'000},
      {"20261215-09:00:00.446", NINE_O_CLOCK + 446'000'000},
      {"20261215-09:00:00.446123", NINE_O_CLOCK + 446'123'000},
      {"20261215-09:00:00.446123789", NINE_O_CLOCK + 446'123'789},
      {"20240229-23:59:60", 19'782LL * 86'400 * 1'000'000'000 + 86'400LL * 1'000'000'000},
      {"20230229-00:00:00", std::nullopt},  // not a leap year
      // Times from 1824-11-22 to 2115-02-10, so that any two are 64 bits of nanoseconds apart at most.
      {"21150101-23:59:59", 52'960LL * 86'400 * 1'000'000'000 + 86'399LL * 1'000'000'000},
      {"22611231-23:59:59", std::nullopt},
      {"70261215-09:00:00", std::nullopt},
      {"02261215-09:00:00", std::nullopt},
      {"20261215-24:00:00", std::nullopt},
      {"20261315-09:00:00", std::nullopt},
      {"20261215-09:00:00.", std::nullopt},
      {"20261215-09:00:00.1234567890", std::nullopt},
      {"20261215-09:00:00,446", std::nullopt},
      {"20261215 09:00:00", std::nullopt},
      {"2026121509:00:00", std::nullopt},
      {"", std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(sending_time_ns(c.text), c.ns);
  }
}

}  // namespace
}  // namespace tagwright::session
