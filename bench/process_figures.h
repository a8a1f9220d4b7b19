#pragma once

// Figures of the running process that the file index's benchmarks print: wall time, CPU time of
// every thread, and resident memory.

#include <time.h>
#include <unistd.h>

#include <chrono>
#include <cstddef>
#include <fstream>

namespace tagwright::bench {

inline double seconds_since(std::chrono::steady_clock::time_point start) {
  return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// CPU time of the whole process (all threads), in seconds: on a machine shared with other work
// it tells what a run cost where the wall clock also counts the waiting.
inline double cpu_seconds() {
  timespec now{};
  ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

inline std::size_t resident_bytes() {
  std::ifstream statm("/proc/self/statm");
  std::size_t size = 0, resident = 0;
  statm >> size >> resident;
  return resident * static_cast<std::size_t>(::sysconf(_SC_PAGESIZE));
}

}  // namespace tagwright::bench
