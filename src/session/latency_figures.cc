/*
 * Summarizes latencies from their sorted nanosecond values: count, nearest-rank percentiles and
 * maximum; a partial sort picks the slowest without sorting all of them.
 */
#include "session/latency_figures.h"

#include <algorithm>

namespace tagwright::session {

std::int64_t nearest_rank(const std::vector<std::int64_t>& sorted, unsigned percent) {
  const std::size_t n = sorted.size();
  // Rounds percent×n/100 up: for n=10 and 95, (950+99)/100 = 10, the last value. The max with 1
  // keeps a low percent from reaching rank 0.
  const std::size_t rank = std::max<std::size_t>(1, (percent * n + 99) / 100);
  return sorted[std::min(rank, n) - 1];
}

LatencyFigures latency_figures(const std::vector<Latency>& latencies) {
  if (latencies.empty()) return {};
  std::vector<std::int64_t> sorted;
  sorted.reserve(latencies.size());
  for (const Latency& latency : latencies) sorted.push_back(latency.ns);
  std::sort(sorted.begin(), sorted.end());
  return {sorted.size(), nearest_rank(sorted, 50), nearest_rank(sorted, 95), nearest_rank(sorted, 99), sorted.back()};
}

std::vector<Latency> slowest(const std::vector<Latency>& latencies, std::size_t count) {
  std::vector<Latency> kept(latencies);
  // Equal latencies are ordered by smaller `to`, so the result does not depend on sort order.
  const auto slower = [](const Latency& a, const Latency& b) { return a.ns > b.ns || (a.ns == b.ns && a.to < b.to); };
  const std::size_t n = std::min(count, kept.size());
  std::partial_sort(kept.begin(), kept.begin() + static_cast<std::ptrdiff_t>(n), kept.end(), slower);
  kept.resize(n);
  return kept;
}

}  // namespace tagwright::session
