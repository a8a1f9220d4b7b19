// tagwright-decode --summary on a large generated log of interleaved sessions (SOH-delimited, with
// gaps, resends, rejects of every kind and measured latencies), beside the reference scan of the
// same file.
//
// Prints, from one run: the reference scan's speed, --summary's (text and JSON) and its ratio to
// the scan (wall and CPU), and the decoder's peak resident memory per input byte.
//
//   summary_bench [--size MB] [--file PATH]
//
// --file reuses a log written before; without it one of --size MB (default 1000) is generated
// into /tmp and removed at the end.

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <string_view>

#include "decoder_run.h"
#include "engine_log_file.h"
#include "session_log.h"

namespace {

// Writes about `bytes` of session logs to `path`: one generated log after another, each beginning
// with its sessions' Logons at MsgSeqNum 1, so that every piece starts a new numbering.
void write_session_log(const std::string& path, std::size_t bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  for (std::uint32_t seed = 1; bytes > 0; ++seed) {
    const std::string log = tagwright::test_support::session_log(
                                {.sessions = 4, .orders_per_session = 20000, .delimiter = '\x01', .seed = seed})
                                .text;
    out.write(log.data(), static_cast<std::streamsize>(log.size()));
    bytes -= std::min(bytes, log.size());
  }
}

}  // namespace

int main(int argc, char** argv) {
  const std::optional<tagwright::bench::BenchLog> log =
      tagwright::bench::bench_log(argc, argv, "summary_bench", write_session_log);
  if (!log) return 2;
  const std::string& path = log->path;
  const double bytes = log->bytes;
  const double mb = bytes / 1e6;
  const tagwright::bench::ScanFigures scan = tagwright::bench::timed_reference_scan(path);
  const double reference = scan.seconds;
  const double reference_cpu = scan.cpu;
  const std::size_t found = scan.found;

  std::printf("log: %.1f MB (%zu delimiters and starts found by the reference scan)\n", mb, found);
  std::printf("%-20s %8.1f MB/s  (CPU: %.1f MB/s)\n", "reference scan:", mb / reference, mb / reference_cpu);
  bool succeeded = true;
  for (const bool json : {false, true}) {
    const tagwright::bench::Run run =
        tagwright::bench::decode(json ? std::vector<std::string>{"--summary", "--json"} : std::vector<std::string>{"--summary"}, path);
    succeeded = succeeded && run.succeeded;
    const double peak = static_cast<double>(run.peak_kb) * 1024;
    std::printf("%-20s %8.1f MB/s  %.2f x the scan  (CPU: %.1f MB/s, %.2f x)  goal >= 0.5 x%s\n",
                json ? "--summary --json:" : "--summary:", mb / run.seconds, reference / run.seconds, mb / run.cpu,
                reference_cpu / run.cpu, run.succeeded ? "" : "  FAILED");
    std::printf("%-20s %8.1f MB, %.3f bytes per input byte  goal <= 0.05\n", "    peak resident:", peak / 1e6,
                peak / bytes);
  }
  if (log->generated) std::remove(path.c_str());
  return succeeded ? 0 : 1;
}
