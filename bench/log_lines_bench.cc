// An opened log read by lines against the same log read as it is, on a generated engine log whose
// lines start with a time stamp and a direction ("2026-12-15 09:30:00.123 INFO  [FIX.IN] ").
//
// Each reading indexes the file (two threads, as the window does) and then reads every row as a
// reader going through them all does (its MsgType and text); read by lines, it also counts the
// lines without a message, as the window does once the index is built, and reads every row's line
// prefix and the receive time in it. Prints both speeds and their ratio, and the bytes the
// index keeps per message (its entry, the same either way).
//
//   log_lines_bench [--size MB] [--file PATH]      (default: 100 MB generated into /tmp)

#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <memory>
#include <string>

#include "engine_log_file.h"
#include "log_lines/line_prefix.h"
#include "logstore/indexed_line_rows.h"
#include "logstore/line_rows.h"
#include "logstore/log_index.h"
#include "logstore/message_entry.h"

namespace {

using Clock = std::chrono::steady_clock;
using tagwright::logstore::IndexedLineRows;
using tagwright::logstore::LogIndex;
using tagwright::logstore::RowSource;

double seconds_since(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

struct Reading {
  double seconds = 0;
  std::size_t rows = 0;
  std::size_t stamped = 0;        // rows whose prefix gave a receive time
  std::size_t checksum = 0;       // keeps the reads from being optimised away
  std::uint64_t other_lines = 0;
  double index_seconds = 0;        // of `seconds`: building the index
  double other_lines_seconds = 0;  // counting the lines without a message
};

Reading read_log(const std::string& path, bool by_lines) {
  Reading reading;
  const auto start = Clock::now();
  tagwright::logstore::LogIndexOptions options;
  options.threads = 2;
  std::shared_ptr<LogIndex> index = std::get<std::shared_ptr<LogIndex>>(LogIndex::open({path}, options));
  index->start();
  index->wait();
  reading.index_seconds = seconds_since(start);
  std::shared_ptr<const RowSource> rows = index;
  if (by_lines) {
    rows = std::make_shared<const IndexedLineRows>(index);
    // The window counts the lines that hold no message once the index is built.
    const std::atomic<bool> never{false};
    const auto counting = Clock::now();
    reading.other_lines = tagwright::logstore::count_other_lines({path}, never).value_or(0);
    reading.other_lines_seconds = seconds_since(counting);
  }
  std::string type;
  std::string text;
  reading.rows = rows->size();
  for (std::size_t i = 0; i < reading.rows; ++i) {
    reading.checksum += rows->msg_type_view(i, type).size() + rows->source_view(i, text).size();
    if (by_lines) {
      const std::string prefix = rows->line_prefix(i);
      const tagwright::log_lines::LinePrefix read = tagwright::log_lines::read_line_prefix(prefix);
      if (read.received_ns) ++reading.stamped;
    }
  }
  reading.seconds = seconds_since(start);
  return reading;
}

}  // namespace

int main(int argc, char** argv) {
  const std::optional<tagwright::bench::BenchLog> log = tagwright::bench::bench_log(
      argc, argv, "log_lines_bench",
      [](const std::string& path, std::size_t bytes) { tagwright::bench::write_log(path, bytes, true); }, 100);
  if (!log) return 2;
  const double mb = log->bytes / 1e6;
  tagwright::bench::reference_scan(log->path, 4 << 20);  // the file into the page cache

  // A reading first that counts for nothing: the first one pays for the threads' and the
  // allocator's first use, which would favour whichever came second.
  read_log(log->path, true);
  const Reading plain = read_log(log->path, false);
  const Reading lines = read_log(log->path, true);

  std::printf("log: %.1f MB; as it is %zu rows, by lines %zu rows (%zu with a receive time, %llu other lines)\n",
              mb, plain.rows, lines.rows, lines.stamped, static_cast<unsigned long long>(lines.other_lines));
  std::printf("read as it is:  %8.1f MB/s  (%.2f s)\n", mb / plain.seconds, plain.seconds);
  std::printf("read by lines:  %8.1f MB/s  (%.2f s)  ratio %.2f (goal >= 0.8)\n", mb / lines.seconds, lines.seconds,
              plain.seconds / lines.seconds);
  std::printf("of which: index %.2f s as it is, %.2f s by lines; counting other lines %.2f s; the rows read "
              "%.2f s as they are, %.2f s with their prefixes\n",
              plain.index_seconds, lines.index_seconds, lines.other_lines_seconds, plain.seconds - plain.index_seconds,
              lines.seconds - lines.index_seconds - lines.other_lines_seconds);
  // What opening the file costs the window before any row is read: the index, and by lines the
  // count of the other lines too.
  const double open_plain = plain.index_seconds;
  const double open_lines = lines.index_seconds + lines.other_lines_seconds;
  std::printf("opened (rows not read yet): %.1f MB/s as it is, %.1f MB/s by lines, ratio %.2f\n", mb / open_plain,
              mb / open_lines, open_plain / open_lines);
  std::printf("index entry: %zu bytes per message either way (the prefix is read from the log when asked)\n",
              sizeof(tagwright::logstore::Entry));
  if (plain.checksum == 0) std::printf("\n");
  if (log->generated) std::remove(log->path.c_str());
  return 0;
}
