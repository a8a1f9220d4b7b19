// The file index and the streaming decoder on a large engine log (SOH-delimited, one message a
// line), written to a file under /tmp.
//
// Prints, from one run: a reference scan of the file's bytes (read in the index's blocks, memchr of
// every delimiter plus a search for every "8=FIX"), the index built by one thread and by two (MB/s
// and the ratio to the reference), the time to its first readable rows, the resident bytes it
// keeps per input byte and its entry's size, the time to read (parse) a row picked at random, finds
// over the index (a type, a word, an order's life), and tagwright-decode's time to its first
// message on a 60 MB log.
//
//   logstore_bench [--size MB] [--file PATH]
//
// --file reuses a log written before (or any log); without it one of --size MB (default 1000) is
// generated into /tmp and removed at the end.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <ctime>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "engine_log_file.h"
#include "process_figures.h"
#include "logstore/log_index.h"
#include "logstore/message_entry.h"
#include "query/query.h"
#include "query/search.h"

namespace {

using Clock = std::chrono::steady_clock;
using tagwright::logstore::Growth;
using tagwright::logstore::LogIndex;
using tagwright::logstore::LogIndexOptions;
using tagwright::bench::reference_scan;
using tagwright::bench::write_log;
using tagwright::bench::cpu_seconds;
using tagwright::bench::resident_bytes;
using tagwright::bench::seconds_since;

struct Indexed {
  std::shared_ptr<LogIndex> index;
  double seconds = 0;
  double cpu = 0;
  double first_rows_seconds = 0;
  std::size_t resident = 0;  // bytes the index added
};

Indexed build_index(const std::string& path, unsigned threads) {
  const std::size_t before = resident_bytes();
  std::atomic<double> first_rows{-1};
  const auto start = Clock::now();
  const double cpu_start = cpu_seconds();
  LogIndexOptions options;
  options.threads = threads;
  options.on_change = [&](const Growth& growth) {
    double none = -1;
    if (growth.rows > 0) first_rows.compare_exchange_strong(none, seconds_since(start));
  };
  Indexed result;
  result.index = std::get<std::shared_ptr<LogIndex>>(LogIndex::open({path}, options));
  result.index->start();
  result.index->wait();
  result.seconds = seconds_since(start);
  result.cpu = cpu_seconds() - cpu_start;
  result.first_rows_seconds = first_rows.load();
  result.resident = resident_bytes() - before;
  return result;
}

// Starts tagwright-decode on `path` and times its first byte of output.
double decoder_first_message(const std::string& decoder, const std::string& path) {
  int out[2];
  if (::pipe(out) != 0) return -1;
  const auto start = Clock::now();
  const pid_t pid = ::fork();
  if (pid == 0) {
    ::dup2(out[1], 1);
    ::close(out[0]);
    ::execl(decoder.c_str(), decoder.c_str(), path.c_str(), static_cast<char*>(nullptr));
    ::_exit(127);
  }
  ::close(out[1]);
  char byte;
  const double seconds = ::read(out[0], &byte, 1) == 1 ? seconds_since(start) : -1;
  ::kill(pid, SIGKILL);
  ::waitpid(pid, nullptr, 0);
  ::close(out[0]);
  return seconds;
}

}  // namespace

int main(int argc, char** argv) {
  const std::optional<tagwright::bench::BenchLog> log =
      tagwright::bench::bench_log(argc, argv, "logstore_bench", [](const std::string& path, std::size_t bytes) {
        write_log(path, bytes);
      });
  if (!log) return 2;
  const std::string& path = log->path;
  const double mb = log->bytes / 1e6;

  reference_scan(path, 4 << 20);  // the file into the page cache, as for every run after it
  auto start = Clock::now();
  const double cpu_start = cpu_seconds();
  const std::size_t found = reference_scan(path, 4 << 20);
  const double reference = seconds_since(start);
  const double reference_cpu = cpu_seconds() - cpu_start;

  Indexed one = build_index(path, 1);
  const std::size_t rows = one.index->size();
  one.index.reset();
  Indexed two = build_index(path, 2);

  // Rows read as a click reads them: anywhere in the log, parsed from the file.
  std::mt19937_64 random(7);
  constexpr int READS = 2000;
  double slowest = 0;
  start = Clock::now();
  for (int i = 0; i < READS; ++i) {
    const auto read_start = Clock::now();
    const std::size_t row = random() % rows;
    if (two.index->message(row)->fields.empty()) std::abort();
    slowest = std::max(slowest, seconds_since(read_start));
  }
  const double per_read = seconds_since(start) / READS;

  // The find bar over the index: "35=D" reads the MsgType each entry points at, a word every text.
  auto time_find = [&](const char* text) {
    namespace query = tagwright::query;
    const query::Query wanted = *query::parse_query(text).query;
    const double find_cpu_start = cpu_seconds();
    const std::size_t matches = query::find_matches(wanted, *two.index).size();
    return std::pair(cpu_seconds() - find_cpu_start, matches);
  };
  const auto [type_seconds, type_matches] = time_find("35=D");
  const auto [word_seconds, word_matches] = time_find("\"no such word\"");
  // An order's life reads every row's ClOrdID, OrigClOrdID and OrderID from its text.
  const auto [order_seconds, order_matches] = time_find("order:ALGO-20261215-000100-VWAP-SLICE");

  std::printf("log: %.1f MB, %zu messages (%zu delimiters and starts found by the reference scan)\n", mb, rows, found);
  std::printf("reference scan:        %8.1f MB/s  (CPU: %.1f MB/s)\n", mb / reference, mb / reference_cpu);
  std::printf("index, one thread:     %8.1f MB/s  ratio %.2f (goal >= 0.5)  (CPU: %.1f MB/s, ratio %.2f)\n",
              mb / one.seconds, reference / one.seconds, mb / one.cpu, reference_cpu / one.cpu);
  std::printf("index, two threads:    %8.1f MB/s  ratio %.2f (goal >= 0.9)  (CPU: %.1f MB/s of CPU time)\n",
              mb / two.seconds, reference / two.seconds, mb / two.cpu);
  std::printf("first rows readable:   %8.1f ms after start\n", two.first_rows_seconds * 1e3);
  std::printf("resident bytes per input byte kept by the index: %.3f (goal <= 0.07)\n",
              static_cast<double>(two.resident) / (mb * 1e6));
  std::printf("row read (parse of a random message of %zu): %.1f us on average, %.2f ms at most\n", rows,
              per_read * 1e6, slowest * 1e3);
  const double per_million = 1e6 / static_cast<double>(rows);
  std::printf("find \"35=D\": %.1f ms CPU (%zu matches), %.1f ms per 1,000,000 messages (goal <= 50)\n",
              type_seconds * 1e3, type_matches, type_seconds * 1e3 * per_million);
  std::printf("find a word found nowhere: %.1f ms CPU (%zu matches), %.0f ms per GB (goal <= 1000)\n",
              word_seconds * 1e3, word_matches, word_seconds * 1e3 * 1e3 / mb);
  std::printf("find an order's life (order:ID): %.1f ms CPU (%zu matches), %.0f ms per GB, %.2f x the word's\n",
              order_seconds * 1e3, order_matches, order_seconds * 1e3 * 1e3 / mb, order_seconds / word_seconds);
  std::printf("index entry: %zu bytes per message, %.3f per input byte (goal <= 16 and 0.07)\n",
              sizeof(tagwright::logstore::Entry), static_cast<double>(sizeof(tagwright::logstore::Entry)) * rows / (mb * 1e6));
  two.index.reset();

  const std::string decode_log = "/tmp/logstore_bench_decode_" + std::to_string(::getpid()) + ".log";
  write_log(decode_log, 60'000'000);
  std::printf("tagwright-decode on 60 MB, first message written after %.1f ms\n",
              decoder_first_message(TAGWRIGHT_DECODE_PATH, decode_log) * 1e3);
  std::remove(decode_log.c_str());
  if (log->generated) std::remove(path.c_str());
  return 0;
}
