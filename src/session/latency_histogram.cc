/*
 * Builds a log-scale latency histogram. The edges fall at 1, 2 and 5 times each power of ten
 * nanoseconds, with one open bin below the first edge and one above the last. Each latency is
 * placed by binary search, and the result is trimmed to the filled bins, widened to cover 1 ms
 * through 1 s.
 */
#include "session/latency_histogram.h"

#include <algorithm>
#include <cstddef>

namespace tagwright::session {

namespace {

constexpr std::int64_t MICROSECOND = 1'000;
constexpr std::int64_t MILLISECOND = 1'000'000;
constexpr std::int64_t SECOND = 1'000'000'000;

std::vector<std::int64_t> make_edges() {
  std::vector<std::int64_t> edges;
  // Decades from 1 µs through 10 s give 24 edges, 1 µs to 50 s; 100 s closes the list at 25.
  for (std::int64_t decade = MICROSECOND; decade < 100 * SECOND; decade *= 10) {
    for (std::int64_t step : {1, 2, 5}) edges.push_back(decade * step);
  }
  edges.push_back(100 * SECOND);
  return edges;
}

// The bin a latency falls in: 0 below the first edge, i + 1 in [edges[i], edges[i + 1]).
std::size_t bin_of(const std::vector<std::int64_t>& edges, std::int64_t ns) {
  // upper_bound puts a value equal to an edge in the bin that starts there: 1 ms lands in [1 ms, 2
  // ms).
  return static_cast<std::size_t>(std::upper_bound(edges.begin(), edges.end(), ns) - edges.begin());
}

}  // namespace

const std::vector<std::int64_t>& latency_bin_edges() {
  static const std::vector<std::int64_t> edges = make_edges();
  return edges;
}

std::vector<LatencyBin> latency_histogram(const std::vector<Latency>& latencies) {
  if (latencies.empty()) return {};
  const std::vector<std::int64_t>& edges = latency_bin_edges();
  std::vector<LatencyBin> bins(edges.size() + 1);
  for (std::size_t i = 0; i < bins.size(); ++i) {
    bins[i].low_ns = i == 0 ? 0 : edges[i - 1];
    if (i < edges.size()) bins[i].high_ns = edges[i];
  }
  // Seeding the span with the 1 ms and 1 s bins keeps that range shown whatever the latencies are.
  std::size_t first = bin_of(edges, MILLISECOND);
  std::size_t last = bin_of(edges, SECOND);
  for (const Latency& latency : latencies) {
    const std::size_t i = bin_of(edges, latency.ns);
    LatencyBin& bin = bins[i];
    if (bin.count++ == 0) bin.first_from = latency.from;
    first = std::min(first, i);
    last = std::max(last, i);
  }
  return {bins.begin() + static_cast<std::ptrdiff_t>(first), bins.begin() + static_cast<std::ptrdiff_t>(last) + 1};
}

}  // namespace tagwright::session
