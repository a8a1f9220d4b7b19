// tagwright-decode --summary on a large generated log of interleaved sessions (SOH-delimited, with
// gaps, resends, rejects of every kind and measured latencies), beside the reference scan of the
// same file.
//
// Prints, from one run: the reference scan's speed, --summary's speed and its ratio to the scan
// (wall and CPU), and the peak resident memory of the decoder per input byte.
//
//   summary_bench [--size MB] [--file PATH]
//
// --file reuses a log written before; without it one of --size MB (default 1000) is generated
// into /tmp and removed at the end.

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>

#include "reference_scan.h"
#include "session_log.h"

namespace {

using Clock = std::chrono::steady_clock;

double seconds_since(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

// Writes about `bytes` of session logs to `path`: one generated log after another, each beginning
// with its sessions' Logons at MsgSeqNum 1, so that every piece starts a new numbering.
void write_log(const std::string& path, std::size_t bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  for (std::uint32_t seed = 1; bytes > 0; ++seed) {
    const std::string log = tagwright::test_support::session_log(
                                {.sessions = 4, .orders_per_session = 20000, .delimiter = '\x01', .seed = seed})
                                .text;
    out.write(log.data(), static_cast<std::streamsize>(log.size()));
    bytes -= std::min(bytes, log.size());
  }
}

struct Run {
  double wall = 0;
  double cpu = 0;
  long max_resident_kb = 0;
  int status = 0;
};

// Runs the decoder with its output thrown away, and reads its cost from the kernel.
Run run_decoder(const std::string& path, bool json) {
  const auto start = Clock::now();
  const pid_t child = ::fork();
  if (child == 0) {
    const int null = ::open("/dev/null", O_WRONLY);
    ::dup2(null, 1);
    if (json) {
      ::execl(TAGWRIGHT_DECODE_PATH, TAGWRIGHT_DECODE_PATH, "--summary", "--json", path.c_str(), nullptr);
    } else {
      ::execl(TAGWRIGHT_DECODE_PATH, TAGWRIGHT_DECODE_PATH, "--summary", path.c_str(), nullptr);
    }
    ::_exit(127);
  }
  Run run;
  rusage usage{};
  ::wait4(child, &run.status, 0, &usage);
  run.wall = seconds_since(start);
  run.cpu = static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
            static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
  run.max_resident_kb = usage.ru_maxrss;
  return run;
}

}  // namespace

int main(int argc, char** argv) {
  std::size_t size_mb = 1000;
  std::string path;
  for (int i = 1; i + 1 < argc; i += 2) {
    const std::string option = argv[i];
    if (option == "--size") size_mb = std::strtoul(argv[i + 1], nullptr, 10);
    if (option == "--file") path = argv[i + 1];
  }
  const bool generated = path.empty();
  if (generated) {
    path = "/tmp/tagwright-summary-bench-" + std::to_string(::getpid()) + ".log";
    const auto start = Clock::now();
    write_log(path, size_mb << 20);
    std::printf("generated %s in %.1f s\n", path.c_str(), seconds_since(start));
  }
  struct stat file{};
  ::stat(path.c_str(), &file);
  const double mb = static_cast<double>(file.st_size) / (1 << 20);

  using tagwright::bench::cpu_seconds;
  using tagwright::bench::reference_scan;
  reference_scan(path, 4 << 20);  // into the page cache, as for every run after it
  const auto scan_start = Clock::now();
  const double scan_cpu_start = cpu_seconds();
  const std::size_t found = reference_scan(path, 4 << 20);
  const double scan = seconds_since(scan_start);
  const double scan_cpu = cpu_seconds() - scan_cpu_start;

  std::printf("log: %.1f MB (%zu delimiters and starts found by the reference scan)\n", mb, found);
  std::printf("reference scan:      %8.1f MB/s  (CPU: %.1f MB/s)\n", mb / scan, mb / scan_cpu);
  for (const bool json : {false, true}) {
    const Run run = run_decoder(path, json);
    if (!WIFEXITED(run.status) || WEXITSTATUS(run.status) != 0) {
      std::printf("tagwright-decode --summary%s failed (status %d)\n", json ? " --json" : "", run.status);
      continue;
    }
    const double resident = static_cast<double>(run.max_resident_kb) * 1024;
    std::printf("--summary%-7s %8.1f MB/s  %.2f x the scan  (CPU: %.1f MB/s, %.2f x)   goal >= 0.5 x\n",
                json ? " --json" : "", mb / run.wall, scan / run.wall, mb / run.cpu, scan_cpu / run.cpu);
    std::printf("    peak resident: %.1f MB, %.4f bytes per input byte   goal <= 0.05\n", resident / (1 << 20),
                resident / static_cast<double>(file.st_size));
  }
  if (generated) ::unlink(path.c_str());
  return 0;
}
