#pragma once

// What reading a log cannot avoid, timed beside what does the work: reading the file's bytes,
// finding every SOH delimiter and every "8=FIX". Also the process's CPU time, which on a shared
// machine tells what a run cost where the wall clock also counts the waiting.

#include <fcntl.h>
#include <unistd.h>

#include <cstring>
#include <ctime>
#include <string>

namespace tagwright::bench {

inline std::size_t reference_scan(const std::string& path, std::size_t block) {
  const int fd = ::open(path.c_str(), O_RDONLY);
  if (fd < 0) return 0;
  std::string buffer(block, '\0');
  std::size_t found = 0;
  while (true) {
    const ssize_t n = ::read(fd, buffer.data(), buffer.size());
    if (n <= 0) break;
    const char* s = buffer.data();
    const char* end = s + n;
    for (const char* p = s; (p = static_cast<const char*>(std::memchr(p, '\x01', end - p))) != nullptr; ++p) ++found;
    for (const char* p = s; (p = static_cast<const char*>(::memmem(p, end - p, "8=FIX", 5))) != nullptr; ++p) ++found;
  }
  ::close(fd);
  return found;
}

inline double cpu_seconds() {
  timespec now{};
  ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

}  // namespace tagwright::bench
