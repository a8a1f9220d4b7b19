#pragma once

// What the benchmarks over a large engine log share: the log written to a file a piece at a
// time, and the reference scan every reader of it is set against.

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <cstring>
#include <fstream>
#include <string>

#include "engine_log.h"

namespace tagwright::bench {

// Writes an engine log (SOH-delimited, one message a line) of about `bytes` to `path`, a piece at
// a time; with `line_prefix` each message after the engine's time stamp and direction.
inline void write_log(const std::string& path, std::size_t bytes, bool line_prefix = false) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  constexpr std::size_t PIECE = 64 << 20;
  for (std::uint32_t seed = 1; bytes > 0; ++seed) {
    const std::size_t size = std::min(bytes, PIECE);
    const std::string log = tagwright::test_support::engine_log(
        {.bytes = size, .delimiter = '\x01', .line_prefix = line_prefix, .seed = seed});
    out.write(log.data(), static_cast<std::streamsize>(log.size()));
    bytes -= std::min(bytes, log.size());
  }
}

// What reading a log cannot avoid: reading the bytes, finding every delimiter and every "8=FIX".
// Returns how many it found.
inline std::size_t reference_scan(const std::string& path, std::size_t block) {
  const int fd = ::open(path.c_str(), O_RDONLY);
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

}  // namespace tagwright::bench
