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

using tagwright::bench::decode;
using tagwright::bench::Run;

void print(const char* name, const Run& run, double mb) {
  std::printf("%-28s %8.1f MB/s  (CPU: %.1f MB/s)  peak resident %.1f MB%s\n", name, mb / run.seconds, mb / run.cpu,
              static_cast<double>(run.peak_kb) / 1e3, run.succeeded ? "" : "  FAILED");
}

}  // namespace

int main(int argc, char** argv) {
  const std::optional<tagwright::bench::BenchLog> log =
      tagwright::bench::bench_log(argc, argv, "decode_lines_bench", [](const std::string& path, std::size_t bytes) {
        tagwright::bench::write_log(path, bytes, true);
      });
  if (!log) return 2;
  const std::string& path = log->path;
  const double mb = log->bytes / 1e6;
  const tagwright::bench::ScanFigures scan = tagwright::bench::timed_reference_scan(path);
  const double reference = scan.seconds;
  const double reference_cpu = scan.cpu;
  const std::size_t found = scan.found;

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
  if (log->generated) std::remove(path.c_str());
  return plain.succeeded && lines.succeeded && csv.succeeded && lines_csv.succeeded ? 0 : 1;
}
