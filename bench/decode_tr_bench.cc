// tagwright-decode beside `tr '\001' '|'` on the same engine log (SOH-delimited, one message a
// line), both with their output thrown away: what the decoder costs against the plainest program
// that reads every byte of the log and writes it out with its delimiters shown.
//
// Prints each one's CPU time (user and system, the child's own: on a machine shared with other
// work it tells what the run cost) and wall time, the best of three, and the decoder's CPU time
// as a multiple of tr's, with the goal beside it.
//
//   decode_tr_bench [--size MB] [--file PATH]
//
// --file reuses a log written before; without it one of --size MB (default 100) is generated
// into /tmp and removed at the end.

#include <cstdio>
#include <string>
#include <vector>

#include "decoder_run.h"
#include "engine_log_file.h"

namespace {

using tagwright::bench::Run;

// The run of the least CPU time among three.
template <typename F>
Run best_of_three(F run) {
  Run best = run();
  for (int i = 1; i < 3; ++i) {
    const Run next = run();
    if (next.cpu < best.cpu) best = next;
    best.succeeded = best.succeeded && next.succeeded;
  }
  return best;
}

void print(const char* name, const Run& run, double mb) {
  std::printf("%-20s CPU %6.3f s (%7.1f MB/s)  wall %6.3f s%s\n", name, run.cpu, mb / run.cpu, run.seconds,
              run.succeeded ? "" : "  FAILED");
}

}  // namespace

int main(int argc, char** argv) {
  const std::optional<tagwright::bench::BenchLog> log = tagwright::bench::bench_log(
      argc, argv, "decode_tr_bench",
      [](const std::string& path, std::size_t bytes) { tagwright::bench::write_log(path, bytes); }, 100);
  if (!log) return 2;
  const std::string& path = log->path;
  const double mb = log->bytes / 1e6;
  // Once, for the page cache.
  tagwright::bench::run_program({"tr", "\\001", "|"}, path);

  const Run tr = best_of_three([&] { return tagwright::bench::run_program({"tr", "\\001", "|"}, path); });
  const Run decode = best_of_three([&] { return tagwright::bench::decode({}, path); });

  std::printf("log: %.1f MB\n", mb);
  print("tr '\\001' '|':", tr, mb);
  print("tagwright-decode:", decode, mb);
  std::printf("tagwright-decode CPU: %.2f x tr's  (goal <= 5 x)\n", decode.cpu / tr.cpu);
  if (log->generated) std::remove(path.c_str());
  return tr.succeeded && decode.succeeded ? 0 : 1;
}
