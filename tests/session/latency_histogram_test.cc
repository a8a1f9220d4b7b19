/*
 * Tests latency_bin_edges and latency_histogram. The edges follow a 1-2-5 series from 1 µs to 100
 * s. The histogram counts each latency in the bin whose low edge is at or below it, with a bin
 * from 0 for anything under 1 µs and a last bin from 100 s on. The bins shown always cover 1 ms to
 * 1 s and widen only as far as the filled bins need. Each bin keeps the request row of the first
 * latency placed in it.
 */
#include "session/latency_histogram.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tagwright::session {
namespace {

// Latencies and edges are in nanoseconds.
constexpr std::int64_t US = 1'000;
constexpr std::int64_t MS = 1'000'000;
constexpr std::int64_t S = 1'000'000'000;

TEST(LatencyHistogram, EdgesRunOneTwoFiveFromAMicrosecondToAHundredSeconds) {
  const std::vector<std::int64_t> expected = {
      1 * US,   2 * US,   5 * US,   10 * US, 20 * US, 50 * US, 100 * US, 200 * US, 500 * US,
      1 * MS,   2 * MS,   5 * MS,   10 * MS, 20 * MS, 50 * MS, 100 * MS, 200 * MS, 500 * MS,
      1 * S,    2 * S,    5 * S,    10 * S,  20 * S,  50 * S,  100 * S};
  EXPECT_EQ(latency_bin_edges(), expected);
}

// A filled bin: where it starts, how many, and the request of its first latency.
struct Filled {
  std::int64_t low_ns;
  std::size_t count;
  Row first_from;
};

TEST(LatencyHistogram, CountsEachLatencyInItsBinAndAlwaysSpansAMillisecondToASecond) {
  struct Case {
    const char* name;
    std::vector<Latency> latencies;
    std::size_t bins;
    std::int64_t first_low;
    std::int64_t last_low;
    std::vector<Filled> filled;
  };
  // Bin counts follow from the edges. From 1 ms to 1 s there are nine edges plus 1 s, so 10 bins.
  // With the 0 bin and all 25 edges there are 26. From 20 µs to 1 s there are 5 + 9 + 1 = 15.
  const Case cases[] = {
      {"one inside the default span", {{4, 5, 3 * MS}}, 10, 1 * MS, 1 * S, {{2 * MS, 1, 4}}},
      {"an edge belongs to the bin it starts",
       {{1, 2, 2 * MS}, {3, 4, 2 * MS - 1}, {5, 6, 1 * S}},
       10,
       1 * MS,
       1 * S,
       {{1 * MS, 1, 3}, {2 * MS, 1, 1}, {1 * S, 1, 5}}},
      {"below a microsecond and from a hundred seconds on",
       {{1, 10, 500}, {2, 11, 1 * US}, {3, 12, 1 * US + 999}, {9, 13, 150 * S}},
       26,
       0,
       100 * S,
       {{0, 1, 1}, {1 * US, 2, 2}, {100 * S, 1, 9}}},
      {"the first answered names the bin, whatever its request's row",
       {{40, 41, 30 * US}, {7, 42, 25 * US}},
       15,
       20 * US,
       1 * S,
       {{20 * US, 2, 40}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<LatencyBin> bins = latency_histogram(c.latencies);
    ASSERT_EQ(bins.size(), c.bins);
    EXPECT_EQ(bins.front().low_ns, c.first_low);
    EXPECT_EQ(bins.back().low_ns, c.last_low);
    std::vector<Filled> filled;
    std::size_t total = 0;
    for (std::size_t i = 0; i < bins.size(); ++i) {
      // Each bin ends where the next begins.
      if (i + 1 < bins.size()) {
        EXPECT_EQ(bins[i].high_ns, bins[i + 1].low_ns);
      }
      total += bins[i].count;
      // first_from is read only for bins with a count, where the histogram has set it.
      if (bins[i].count > 0) filled.push_back({bins[i].low_ns, bins[i].count, *bins[i].first_from});
    }
    // Every latency lands in some bin, including those under 1 µs and at 150 s.
    EXPECT_EQ(total, c.latencies.size());
    ASSERT_EQ(filled.size(), c.filled.size());
    for (std::size_t i = 0; i < filled.size(); ++i) {
      EXPECT_EQ(filled[i].low_ns, c.filled[i].low_ns) << i;
      EXPECT_EQ(filled[i].count, c.filled[i].count) << i;
      EXPECT_EQ(filled[i].first_from, c.filled[i].first_from) << i;
    }
  }
  // An empty list gives no bins at all, not the default 1 ms to 1 s span.
  EXPECT_TRUE(latency_histogram({}).empty());
}

}  // namespace
}  // namespace tagwright::session
