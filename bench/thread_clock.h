#pragma once

// Wall and CPU time in milliseconds, for benchmarks that time steps of one thread.

#include <time.h>

#include <chrono>

namespace tagwright::bench {

using Clock = std::chrono::steady_clock;

inline double ms_since(Clock::time_point start) {
  return std::chrono::duration<double, std::milli>(Clock::now() - start).count();
}

// CPU time of this thread, in ms: on a machine shared with other work the wall clock also counts
// the time others had the cores.
inline double cpu_ms() {
  timespec t{};
  clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
  return static_cast<double>(t.tv_sec) * 1e3 + static_cast<double>(t.tv_nsec) / 1e6;
}

}  // namespace tagwright::bench
