/*
 * Tests message_rate. It cuts the span from the earliest to the latest time into at most `most`
 * equal buckets and counts session-level and other messages apart in each. Rows with NO_TIME are
 * skipped. The width is ⌈span / most⌉, where span = last − first + 1 ns, and that width then fixes
 * how many buckets there are.
 */
#include "session/message_rate.h"

#include <gtest/gtest.h>

#include <vector>

namespace tagwright::session {
namespace {

TEST(MessageRate, CutsTheSpanIntoEqualBucketsAndCountsBothKindsApart) {
  struct Case {
    const char* name;
    std::vector<std::int64_t> times;
    std::vector<bool> session_level;
    std::size_t most;
    std::int64_t width;
    std::vector<RateBucket> buckets;  // only the ones with messages, by start
  };
  // A RateBucket reads as start, session-level count, other count and first row. Out of order,
  // 0..100 gives a width of ⌈101 / 2⌉ = 51. The bucket from 51 holds times 60 and 100, and its
  // first row is 0, the lower row, although time 60 came earlier. With an empty session_level,
  // every message counts as not session-level.
  const Case cases[] = {
      // Span 10..110 is 101 ns: width ⌈101/10⌉ = 11, ⌈101/11⌉ = 10 buckets.
      {"a row without a time is not counted",
       {10, 20, NO_TIME, 30, 110},
       {false, true, false, false, true},
       10,
       11,
       {{10, 1, 1, 0}, {21, 0, 1, 3}, {109, 1, 0, 4}}},
      {"one time is one bucket of 1 ns", {5}, {false}, 300, 1, {{5, 0, 1, 0}}},
      {"times out of order: a bucket's first row is its lowest",
       {100, 0, 60},
       {false, false, true},
       2,
       51,
       {{0, 0, 1, 1}, {51, 1, 1, 0}}},
      {"an even cut", {0, 1, 2, 3, 4, 5, 6, 7}, {}, 4, 2, {{0, 0, 2, 0}, {2, 0, 2, 2}, {4, 0, 2, 4}, {6, 0, 2, 6}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const MessageRate rate = message_rate(c.times, c.session_level, c.most);
    EXPECT_EQ(rate.width_ns, c.width);
    ASSERT_FALSE(rate.buckets.empty());
    EXPECT_LE(rate.buckets.size(), c.most);
    std::vector<RateBucket> filled;
    for (std::size_t i = 0; i < rate.buckets.size(); ++i) {
      // Buckets sit back to back, each starting one width after the one before.
      EXPECT_EQ(rate.buckets[i].start_ns, rate.buckets[0].start_ns + static_cast<std::int64_t>(i) * c.width);
      if (rate.buckets[i].total() > 0) filled.push_back(rate.buckets[i]);
    }
    EXPECT_EQ(filled, c.buckets);
  }
}

TEST(MessageRate, NoTimesNoBuckets) {
  EXPECT_TRUE(message_rate({}, {}, 200).buckets.empty());
  // Rows that have no time count as no times at all, so no buckets are made.
  EXPECT_TRUE(message_rate({NO_TIME, NO_TIME}, {true, false}, 200).buckets.empty());
}

}  // namespace
}  // namespace tagwright::session
