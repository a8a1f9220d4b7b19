// tagwright-decode over a large engine log (SOH-delimited, each message after the engine's time
// stamp and direction, one a line), its output thrown away: as it reads any log, by lines
// (--lines) and writing CSV (--csv), against the reference scan of the same file.
//
// Prints MB/s of each run (wall clock, and the child's CPU time on a machine shared with other
// work), reading by lines against reading as any log (goal >= 0.8) and CSV against the reference
// scan (goal >= 0.5), and each run's peak resident memory.
//
//   decode_lines_bench [--size MB] [--file PATH]
//
// --file reuses a log written before; without it one of --size MB (default 1000) is generated
// into /tmp and removed at the end.

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "decoder_run.h"
#include "engine_log_file.h"

namespace {

using tagwright::bench::Clock;
using tagwright::bench::cpu_seconds;
using tagwright::bench::decode;
using tagwright::bench::Run;
using tagwright::bench::seconds_since;

void print(const char* name, const Run& run, double mb) {
  std::printf("%-28s %8.1f MB/s  (CPU: %.1f MB/s)  peak resident %.1f MB%s\n", name, mb / run.seconds, mb / run.cpu,
              static_cast<double>(run.peak_kb) / 1e3, run.succeeded ? "" : "  FAILED");
}

}  // namespace

int main(int argc, char** argv) {
  std::size_t megabytes = 1000;
  std::string path;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--size" && i + 1 < argc) {
      megabytes = std::stoul(argv[++i]);
    } else if (arg == "--file" && i + 1 < argc) {
      path = argv[++i];
    } else {
      std::fprintf(stderr, "usage: decode_lines_bench [--size MB] [--file PATH]\n");
      return 2;
    }
  }
  const bool generated = path.empty();
  if (generated) {
    path = "/tmp/decode_lines_bench_" + std::to_string(::getpid()) + ".log";
    tagwright::bench::write_log(path, megabytes * 1'000'000, true);
  }
  std::ifstream probe(path, std::ios::binary | std::ios::ate);
  const double mb = static_cast<double>(probe.tellg()) / 1e6;

  tagwright::bench::reference_scan(path, 4 << 20);  // the file into the page cache
  const auto start = Clock::now();
  rusage before{};
  ::getrusage(RUSAGE_SELF, &before);
  const std::size_t found = tagwright::bench::reference_scan(path, 4 << 20);
  const double reference = seconds_since(start);
  rusage after{};
  ::getrusage(RUSAGE_SELF, &after);
  const double reference_cpu = cpu_seconds(after) - cpu_seconds(before);

  const Run plain = decode({}, path);
  const Run lines = decode({"--lines"}, path);
  const Run csv = decode({"--csv", "--columns", "38 44 39 150 58"}, path);
  const Run lines_csv = decode({"--lines", "--csv"}, path);

  std::printf("log: %.1f MB (%zu delimiters and starts found by the reference scan)\n", mb, found);
  std::printf("%-28s %8.1f MB/s  (CPU: %.1f MB/s)\n", "reference scan:", mb / reference, mb / reference_cpu);
  print("decode:", plain, mb);
  print("decode --lines:", lines, mb);
  print("decode --csv --columns:", csv, mb);
  print("decode --lines --csv:", lines_csv, mb);
  std::printf("--lines against reading as any log: %.2f (goal >= 0.8)  (CPU: %.2f)\n", plain.seconds / lines.seconds,
              plain.cpu / lines.cpu);
  std::printf("--csv against the reference scan:   %.2f (goal >= 0.5)  (CPU: %.2f)\n", reference / csv.seconds,
              reference_cpu / csv.cpu);
  if (generated) std::remove(path.c_str());
  return plain.succeeded && lines.succeeded && csv.succeeded && lines_csv.succeeded ? 0 : 1;
}
