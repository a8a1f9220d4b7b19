#pragma once

#include <cstdint>
#include <optional>
#include <vector>

#include "session/session_summary.h"

namespace tagwright::session {

// One bar of a latency histogram: the latencies in [low_ns, high_ns), and the request of the
// earliest answered of them. The first bar has low_ns 0; the last has high_ns none (no bound).
struct LatencyBin {
  std::int64_t low_ns = 0;
  std::optional<std::int64_t> high_ns{};
  std::size_t count = 0;
  std::optional<Row> first_from{};
  friend bool operator==(const LatencyBin&, const LatencyBin&) = default;
};

// The bins' edges on a log scale, three to a decade (1, 2, 5): 1 µs, 2 µs, 5 µs, 10 µs, … 50 s,
// 100 s. Below 1 µs is one bin, from 100 s on another.
const std::vector<std::int64_t>& latency_bin_edges();

// The histogram of `latencies`: the bins from the first that holds any to the last that holds any,
// but always from 1 ms to 1 s (so that a fast and a slow log read on the same axis). Empty without
// latencies.
std::vector<LatencyBin> latency_histogram(const std::vector<Latency>& latencies);

}  // namespace tagwright::session
