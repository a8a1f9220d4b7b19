#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

#include "session/session_summary.h"

namespace tagwright::session {

// How a list of latencies reads at a glance. Percentiles by nearest rank: the value at position
// ⌈p/100 × n⌉ (counted from 1) of the sorted list, so every figure is one that was measured.
struct LatencyFigures {
  std::size_t count = 0;
  std::int64_t p50_ns = 0;
  std::int64_t p95_ns = 0;
  std::int64_t p99_ns = 0;
  std::int64_t max_ns = 0;
  friend bool operator==(const LatencyFigures&, const LatencyFigures&) = default;
};

LatencyFigures latency_figures(const std::vector<Latency>& latencies);

// The value at nearest rank `percent` of `sorted` (ascending, not empty).
std::int64_t nearest_rank(const std::vector<std::int64_t>& sorted, unsigned percent);

// The `count` slowest, slowest first; of equal ones the earlier answered first.
std::vector<Latency> slowest(const std::vector<Latency>& latencies, std::size_t count);

}  // namespace tagwright::session
