#include "log_lines/line_prefix.h"

#include <gtest/gtest.h>

#include <string>

namespace tagwright::log_lines {
namespace {

constexpr std::int64_t S = 1'000'000'000;
// 2026-12-15 00:00:00 UTC.
constexpr std::int64_t DAY = 20'802LL * 86'400 * S;
constexpr std::int64_t NINE = 9LL * 3'600 * S;

TEST(LinePrefix, ReadsTheTimeStampAndDirectionEnginesWrite) {
  struct Case {
    const char* prefix;
    const char* received;
    std::optional<std::int64_t> ns;
    bool has_date;
    Direction direction;
  };
  const Case cases[] = {
      // The common C++ and .NET engines' file log.
      {"20261215-09:00:00.446 : ", "20261215-09:00:00.446", DAY + NINE + 446'000'000, true, Direction::none},
      {"20261215-09:00:00 : ", "20261215-09:00:00", DAY + NINE, true, Direction::none},
      // Java logging: comma before the fraction, the direction in the logger's name.
      {"2026-12-15 09:00:00,446 INFO [FIX.IN] ", "2026-12-15 09:00:00,446", DAY + NINE + 446'000'000, true,
       Direction::in},
      {"2026-12-15 09:00:00,446 INFO  [FIX.OUT] ", "2026-12-15 09:00:00,446", DAY + NINE + 446'000'000, true,
       Direction::out},
      // ISO 8601 in brackets, UTC, an arrow.
      {"[2026-12-15T09:00:00.446Z] <- ", "2026-12-15T09:00:00.446Z", DAY + NINE + 446'000'000, true, Direction::in},
      {"[2026-12-15T09:00:00.446123789Z] -> ", "2026-12-15T09:00:00.446123789Z", DAY + NINE + 446'123'789, true,
       Direction::out},
      // Offsets are taken off to give UTC.
      {"2026-12-15T10:00:00.5+01:00 recv ", "2026-12-15T10:00:00.5+01:00", DAY + NINE + 500'000'000, true,
       Direction::in},
      {"2026-12-15T04:00:00-0500 send ", "2026-12-15T04:00:00-0500", DAY + NINE, true, Direction::out},
      // A bare time of day.
      {"09:00:00.446123 RX ", "09:00:00.446123", NINE + 446'123'000, false, Direction::in},
      {"<09:00:01> TX: ", "09:00:01", NINE + S, false, Direction::out},
      {"incoming ", "", std::nullopt, false, Direction::in},
      {"Outbound >> ", "", std::nullopt, false, Direction::out},
      {"received: ", "", std::nullopt, false, Direction::in},
      {"<< ", "", std::nullopt, false, Direction::in},
      // A session name reads the same both ways; words inside longer words are no direction.
      {"20261215-09:00:00.446 FIX.4.4:A->B: ", "20261215-09:00:00.446", DAY + NINE + 446'000'000, true,
       Direction::none},
      {"INFO SENDER-X INBOX ", "", std::nullopt, false, Direction::none},
      // Both directions named: none stated.
      {"IN/OUT ", "", std::nullopt, false, Direction::none},
      // Not time stamps: too many fraction digits, an hour of 24, a date that does not exist.
      {"09:00:00.1234567890 ", "", std::nullopt, false, Direction::none},
      {"24:00:00 ", "", std::nullopt, false, Direction::none},
      {"20230229-09:00:00 ", "", std::nullopt, false, Direction::none},
      // A year whose nanoseconds since 1970 would not fit 64 bits.
      {"70261215-09:00:00.446 : ", "", std::nullopt, false, Direction::none},
      {"[7026-12-15T09:00:00Z] <- ", "", std::nullopt, false, Direction::in},
      {"", "", std::nullopt, false, Direction::none},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.prefix);
    const LinePrefix prefix = read_line_prefix(c.prefix);
    EXPECT_EQ(prefix.received, c.received);
    EXPECT_EQ(prefix.received_ns, c.ns);
    EXPECT_EQ(prefix.has_date, c.has_date);
    EXPECT_EQ(prefix.direction, c.direction);
  }
}

}  // namespace
}  // namespace tagwright::log_lines
