/*
 * Tests three functions on latency lists. nearest_rank picks a percentile from a list that is
 * already sorted. latency_figures takes latencies in any order and reports the count, p50, p95,
 * p99 and the maximum in nanoseconds. slowest returns the largest latencies by ns, highest first.
 */
#include "session/latency_figures.h"

#include <gtest/gtest.h>

#include <numeric>
#include <vector>

namespace tagwright::session {
namespace {

TEST(LatencyFigures, PercentilesAreValuesMeasuredAtTheirNearestRank) {
  struct Case {
    std::vector<std::int64_t> sorted;
    unsigned percent;
    std::int64_t value;
  };
  std::vector<std::int64_t> hundred(100);
  std::iota(hundred.begin(), hundred.end(), 1);  // 1 .. 100
  std::vector<std::int64_t> twenty(20);
  std::iota(twenty.begin(), twenty.end(), 1);
  // By nearest rank, the value at position ⌈percent × size / 100⌉: for twenty values at 95 % that
  // is ⌈19⌉ = 19, at 1 % ⌈0.2⌉ = 1, and for two values at 51 % ⌈1.02⌉ = 2.
  const Case cases[] = {
      {{7}, 50, 7},      {{7}, 99, 7},         {{1, 2}, 50, 1},     {{1, 2}, 51, 2},
      {{1, 2, 3}, 50, 2}, {hundred, 50, 50},   {hundred, 95, 95},   {hundred, 99, 99},
      {hundred, 100, 100}, {twenty, 95, 19},   {twenty, 99, 20},    {twenty, 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.percent) + " % of " + std::to_string(c.sorted.size()));
    EXPECT_EQ(nearest_rank(c.sorted, c.percent), c.value);
  }
}

TEST(LatencyFigures, SumsUpAListInAnyOrderAndNamesTheSlowest) {
  std::vector<Latency> latencies;
  // 1 .. 200 ms, shuffled by a stride prime to the count; two of 150 ms.
  for (std::int64_t i = 0; i < 200; ++i) {
    // 7 and 200 share no factor, so i × 7 mod 200 visits each of 0..199 once, and each of 1..200
    // ms appears exactly once.
    const std::int64_t ms = (i * 7) % 200 + 1;
    latencies.push_back({static_cast<Row>(i), static_cast<Row>(1000 + i), ms * 1'000'000});
  }
  latencies.push_back({500, 2000, 150'000'000});
  const LatencyFigures figures = latency_figures(latencies);
  EXPECT_EQ(figures.count, 201u);
  // Ranks ⌈0.5 × 201⌉ = 101, ⌈0.95 × 201⌉ = 191, ⌈0.99 × 201⌉ = 199 of 1, 2, ..., 150, 150, ..., 200.
  EXPECT_EQ(figures.p50_ns, 101'000'000);
  // In the sorted list, position 151 holds the second 150, so every later position k holds k − 1:
  // rank 191 is 190 ms and rank 199 is 198 ms.
  EXPECT_EQ(figures.p95_ns, 190'000'000);
  EXPECT_EQ(figures.p99_ns, 198'000'000);
  EXPECT_EQ(figures.max_ns, 200'000'000);
  EXPECT_EQ(latency_figures({}), LatencyFigures{});

  const std::vector<Latency> top = slowest(latencies, 3);
  ASSERT_EQ(top.size(), 3u);
  EXPECT_EQ(top[0].ns, 200'000'000);
  EXPECT_EQ(top[1].ns, 199'000'000);
  EXPECT_EQ(top[2].ns, 198'000'000);
  // Asking for more than the list holds returns all 201, not 500.
  EXPECT_EQ(slowest(latencies, 500).size(), 201u);
}

}  // namespace
}  // namespace tagwright::session
