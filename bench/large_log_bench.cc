// A log of ten gigabytes opened through the file index, headless: the time to its first readable
// rows, to the whole index, the process's resident memory meanwhile, and the index's bytes per
// message, each beside its goal; the reference scan of the same file beside the index's speed.
//
//   large_log_bench [--gigabytes N] [--dir DIR] [--file PATH] [--cold]
//
// Without --file, an engine log (SOH-delimited, one message a line) of N GB (default 10) is written
// into a folder made under DIR (default $TMPDIR, else /tmp), a few distinct 64 MB pieces
// written over and over in large blocks, and removed at the end. --cold drops the file from the
// page cache before each open (as after a reboot), else the file is read once first and every
// open finds it cached.

#include <fcntl.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "engine_log.h"
#include "engine_log_file.h"
#include "process_figures.h"
#include "logstore/log_index.h"
#include "logstore/message_entry.h"

namespace {

using Clock = std::chrono::steady_clock;
using tagwright::logstore::Growth;
using tagwright::logstore::LogIndex;
using tagwright::logstore::LogIndexOptions;
using tagwright::bench::cpu_seconds;
using tagwright::bench::resident_bytes;
using tagwright::bench::seconds_since;

// Writes about `bytes` of engine log to `path`: PIECES distinct pieces, each written whole in turn.
// Returns the messages written ("8=FIX" starts counted in the pieces).
std::size_t write_large_log(const std::string& path, std::uint64_t bytes) {
  constexpr int PIECES = 4;
  std::vector<std::string> pieces;
  std::vector<std::size_t> starts;
  for (int k = 0; k < PIECES; ++k) {
    pieces.push_back(tagwright::test_support::engine_log(
        {.bytes = 64 << 20, .delimiter = '\x01', .seed = static_cast<std::uint32_t>(k + 1)}));
    std::size_t count = 0;
    for (std::size_t at = pieces.back().find("8=FIX"); at != std::string::npos;
         at = pieces.back().find("8=FIX", at + 1)) {
      ++count;
    }
    starts.push_back(count);
  }
  const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0644);
  if (fd < 0) {
    std::perror(path.c_str());
    std::exit(2);
  }
  std::uint64_t written = 0;
  std::size_t messages = 0;
  for (std::size_t k = 0; written < bytes; k = (k + 1) % pieces.size()) {
    const std::string& piece = pieces[k];
    for (std::size_t at = 0; at < piece.size();) {
      const ssize_t n = ::write(fd, piece.data() + at, piece.size() - at);
      if (n <= 0) {
        std::perror("write");
        std::exit(2);
      }
      at += static_cast<std::size_t>(n);
    }
    written += piece.size();
    messages += starts[k];
  }
  ::close(fd);
  return messages;
}

// Drops the file's pages from the page cache, so that the next reading comes from the disk.
void drop_from_page_cache(const std::string& path) {
  const int fd = ::open(path.c_str(), O_RDONLY);
  ::fdatasync(fd);
  ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
  ::close(fd);
}

struct Opened {
  double first_rows = -1;  // seconds from open to the first readable rows
  double whole = 0;        // seconds from open to the whole index
  double cpu = 0;          // CPU seconds of the whole index (every thread)
  std::size_t rows = 0;
  std::size_t peak_resident = 0;  // the process's, sampled while indexing and at the end
  std::size_t resident_added = 0;  // by the index, once built
  bool first_row_read = false;
};

Opened open_and_index(const std::string& path) {
  Opened opened;
  const std::size_t before = resident_bytes();
  std::atomic<bool> done{false};
  std::atomic<std::size_t> peak{before};
  std::thread sampler([&] {
    while (!done.load()) {
      peak = std::max(peak.load(), resident_bytes());
      std::this_thread::sleep_for(std::chrono::milliseconds(20));
    }
  });
  std::atomic<double> first_rows{-1};
  std::atomic<bool> pass_ended{false};
  const auto start = Clock::now();
  const double cpu_start = cpu_seconds();
  LogIndexOptions options;
  options.on_change = [&](const Growth& growth) {
    double none = -1;
    if (growth.rows > 0) first_rows.compare_exchange_strong(none, seconds_since(start));
    if (!growth.indexing) pass_ended = true;
  };
  auto index = std::get<std::shared_ptr<LogIndex>>(LogIndex::open({path}, options));
  index->start();
  // The first rows as the window reads them once told: the first row parsed.
  while (first_rows.load() < 0 && !pass_ended.load()) std::this_thread::sleep_for(std::chrono::microseconds(200));
  if (index->size() > 0) opened.first_row_read = !index->message(0)->fields.empty();
  opened.first_rows = first_rows.load();
  index->wait();
  opened.whole = seconds_since(start);
  opened.cpu = cpu_seconds() - cpu_start;
  opened.rows = index->size();
  const std::size_t after = resident_bytes();
  done = true;
  sampler.join();
  opened.peak_resident = std::max(peak.load(), after);
  opened.resident_added = after - before;
  return opened;
}

}  // namespace

int main(int argc, char** argv) {
  std::uint64_t gigabytes = 10;
  const char* tmpdir = std::getenv("TMPDIR");
  std::string dir = tmpdir != nullptr && *tmpdir != '\0' ? tmpdir : "/tmp";
  std::string path;
  bool cold = false;
  for (int i = 1; i < argc; ++i) {
    const std::string_view arg = argv[i];
    if (arg == "--gigabytes" && i + 1 < argc) {
      gigabytes = std::strtoull(argv[++i], nullptr, 10);
    } else if (arg == "--dir" && i + 1 < argc) {
      dir = argv[++i];
    } else if (arg == "--file" && i + 1 < argc) {
      path = argv[++i];
    } else if (arg == "--cold") {
      cold = true;
    } else {
      std::fprintf(stderr, "usage: large_log_bench [--gigabytes N] [--dir DIR] [--file PATH] [--cold]\n");
      return 2;
    }
  }
  std::string folder;
  // The log written here goes, whatever way the run ends.
  struct RemoveFolder {
    const std::string& folder;
    ~RemoveFolder() {
      if (!folder.empty()) std::filesystem::remove_all(folder);
    }
  } remove_folder{folder};
  std::size_t messages_written = 0;
  if (path.empty()) {
    std::filesystem::create_directories(dir);
    folder = dir + "/large_log_bench_" + std::to_string(::getpid());
    std::filesystem::create_directory(folder);
    path = folder + "/engine.log";
    const auto write_start = Clock::now();
    messages_written = write_large_log(path, gigabytes << 30);
    std::printf("wrote %s in %.1f s\n", path.c_str(), seconds_since(write_start));
  }
  const double bytes = static_cast<double>(std::filesystem::file_size(path));
  const double gb = bytes / 1e9;

  if (!cold) tagwright::bench::reference_scan(path, 4 << 20);  // into the page cache
  if (cold) drop_from_page_cache(path);
  const auto scan_start = Clock::now();
  tagwright::bench::reference_scan(path, 4 << 20);
  const double reference = seconds_since(scan_start);

  constexpr int RUNS = 2;
  Opened best;
  best.first_rows = 1e300;
  best.whole = 1e300;
  for (int run = 0; run < RUNS; ++run) {
    if (cold) drop_from_page_cache(path);
    const Opened opened = open_and_index(path);
    if (messages_written != 0 && opened.rows != messages_written) {
      std::fprintf(stderr, "large_log_bench: %zu rows indexed, %zu messages written\n", opened.rows,
                   messages_written);
      return 1;
    }
    if (!opened.first_row_read) {
      std::fprintf(stderr, "large_log_bench: the first row read empty\n");
      return 1;
    }
    std::printf("run %d: first rows %.0f ms, whole index %.2f s (CPU %.2f s), peak resident %.0f MB\n", run + 1,
                opened.first_rows * 1e3, opened.whole, opened.cpu, static_cast<double>(opened.peak_resident) / 1e6);
    best.first_rows = std::min(best.first_rows, opened.first_rows);
    best.whole = std::min(best.whole, opened.whole);
    best.cpu = run == 0 ? opened.cpu : std::min(best.cpu, opened.cpu);
    best.rows = opened.rows;
    best.peak_resident = run == 0 ? opened.peak_resident : std::min(best.peak_resident, opened.peak_resident);
    // Memory the first index added, before any freed by an earlier one could be taken again.
    if (run == 0) best.resident_added = opened.resident_added;
  }

  const double rows = static_cast<double>(best.rows);
  std::printf("log: %.2f GB, %zu messages (%.0f bytes each), page cache %s\n", gb, best.rows, bytes / rows,
              cold ? "dropped before each open (cold)" : "holding the file (warm)");
  std::printf("reference scan:          %7.2f s  (%.0f MB/s)\n", reference, bytes / 1e6 / reference);
  std::printf("open -> first rows:      %7.0f ms (goal <= 300)\n", best.first_rows * 1e3);
  std::printf("open -> whole index:     %7.2f s  (goal <= 12; %.0f MB/s, ratio %.2f to the reference scan)\n",
              best.whole, bytes / 1e6 / best.whole, reference / best.whole);
  // Two threads index the log: on two cores left to them, the wall time would be half the CPU time.
  std::printf("whole index, CPU time:   %7.2f s  (%.0f MB per CPU second; on two free cores about %.1f s)\n",
              best.cpu, bytes / 1e6 / best.cpu, best.cpu / 2);
  std::printf("peak resident memory:    %7.0f MB (goal <= 1000)\n", static_cast<double>(best.peak_resident) / 1e6);
  std::printf("index kept per message:  %7.1f bytes resident (entry: %zu bytes; goal <= 16), %.3f per input byte "
              "(goal <= 0.07)\n",
              static_cast<double>(best.resident_added) / rows, sizeof(tagwright::logstore::Entry),
              static_cast<double>(best.resident_added) / bytes);
  return 0;
}
