#pragma once

// What the benchmarks over a large engine log share: the log named on their command line or
// written to a file a piece at a time, and the reference scan every reader of it is set against.

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <fstream>
#include <functional>
#include <optional>
#include <string>
#include <string_view>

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

// The log a benchmark reads: `--file PATH` (any log, kept), or else one of `--size MB` (default
// `default_megabytes`) that `write` makes under /tmp, which the benchmark removes at its end.
struct BenchLog {
  std::string path;
  bool generated = false;
  double bytes = 0;
};

// None, once the usage is printed, for an argument it does not know.
inline std::optional<BenchLog> bench_log(int argc, char** argv, const char* name,
                                         const std::function<void(const std::string&, std::size_t)>& write,
                                         std::size_t default_megabytes = 1000) {
  std::size_t megabytes = default_megabytes;
  BenchLog log;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--size" && i + 1 < argc) {
      megabytes = std::stoul(argv[++i]);
    } else if (arg == "--file" && i + 1 < argc) {
      log.path = argv[++i];
    } else {
      std::fprintf(stderr, "usage: %s [--size MB] [--file PATH]\n", name);
      return std::nullopt;
    }
  }
  log.generated = log.path.empty();
  if (log.generated) {
    log.path = "/tmp/" + std::string(name) + "_" + std::to_string(::getpid()) + ".log";
    write(log.path, megabytes * 1'000'000);
  }
  std::ifstream probe(log.path, std::ios::binary | std::ios::ate);
  log.bytes = static_cast<double>(probe.tellg());
  return log;
}

struct ScanFigures {
  std::size_t found = 0;
  double seconds = 0;
  double cpu = 0;  // the process's CPU time, which on a shared machine leaves out the waiting
};

// The reference scan of `path`, timed once a first scan has brought the file into the page cache.
inline ScanFigures timed_reference_scan(const std::string& path) {
  const auto cpu_now = [] {
    timespec now{};
    ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
    return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
  };
  reference_scan(path, 4 << 20);
  const auto start = std::chrono::steady_clock::now();
  const double cpu_start = cpu_now();
  ScanFigures figures;
  figures.found = reference_scan(path, 4 << 20);
  figures.seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  figures.cpu = cpu_now() - cpu_start;
  return figures;
}

}  // namespace tagwright::bench
