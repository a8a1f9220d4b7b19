// A large engine log opened again, its index kept in a cache folder (LogIndexOptions::
// kept_index_folder): how long until its whole index is ready, against indexing it afresh and a
// reference scan of its bytes.
//
// Prints, from one run: the reference scan (the log's bytes read, every delimiter and "8=FIX"
// found); the first open (indexed by two threads, then the index written to the cache); the log
// opened again in a fresh process (the kept index read back: whole index ready, best of five, and
// once with the kept file out of the page cache); and opened again in the same process, whose
// memory is warm.
//
//   kept_index_bench [--size MB] [--file PATH]
//
// --file reuses a log written before (or any log); without it one of --size MB (default 1000) is
// generated into /tmp and removed at the end.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <memory>
#include <string>

#include "engine_log_file.h"
#include "fresh_process.h"
#include "logstore/log_index.h"

namespace {

using Clock = std::chrono::steady_clock;
using tagwright::logstore::Growth;
using tagwright::logstore::LogIndex;
using tagwright::logstore::LogIndexOptions;
namespace fs = std::filesystem;

double cpu_seconds() {
  timespec now{};
  ::clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &now);
  return static_cast<double>(now.tv_sec) + static_cast<double>(now.tv_nsec) / 1e9;
}

struct OpenFigures {
  double wall = 0;       // open to the whole index ready (the pass ended)
  double done_wall = 0;  // open to wait() returning: with the kept index written, after a first pass
  double cpu = 0;
  std::size_t rows = 0;
};

OpenFigures open_log(const std::string& path, const fs::path& cache) {
  std::atomic<double> ready{-1};
  const auto start = Clock::now();
  const double cpu_start = cpu_seconds();
  LogIndexOptions options;
  options.threads = 2;
  options.kept_index_folder = cache;
  options.on_change = [&](const Growth& growth) {
    if (!growth.indexing && growth.bytes_indexed == growth.bytes_total && growth.bytes_total > 0) {
      double none = -1;
      ready.compare_exchange_strong(none, std::chrono::duration<double>(Clock::now() - start).count());
    }
  };
  auto index = std::get<std::shared_ptr<LogIndex>>(LogIndex::open({path}, options));
  index->start();
  index->wait();
  OpenFigures figures;
  figures.done_wall = std::chrono::duration<double>(Clock::now() - start).count();
  figures.cpu = cpu_seconds() - cpu_start;
  figures.wall = ready.load() < 0 ? figures.done_wall : ready.load();
  figures.rows = index->size();
  return figures;
}

// The one file in the cache folder.
fs::path kept_file(const fs::path& cache) {
  for (const auto& entry : fs::directory_iterator(cache)) return entry.path();
  return {};
}

std::uint64_t inode_of(const fs::path& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 ? static_cast<std::uint64_t>(info.st_ino) : 0;
}

// Drops the file's pages from the page cache, as after a reboot or a long while.
void evict(const fs::path& path) {
  const int fd = ::open(path.c_str(), O_RDONLY);
  ::fdatasync(fd);
  ::posix_fadvise(fd, 0, 0, POSIX_FADV_DONTNEED);
  ::close(fd);
}

}  // namespace

int main(int argc, char** argv) {
  using namespace tagwright::bench;
  const std::optional<BenchLog> log = bench_log(argc, argv, "kept_index_bench", [](const std::string& path, std::size_t bytes) {
    write_log(path, bytes, true);
  });
  if (!log) return 2;
  const double mb = log->bytes / 1e6;
  const fs::path cache = "/tmp/kept_index_bench_" + std::to_string(::getpid());
  fs::remove_all(cache);

  const ScanFigures reference = timed_reference_scan(log->path);
  const OpenFigures first = in_fresh_process([&] { return open_log(log->path, cache); });
  const fs::path kept = kept_file(cache);
  const std::uint64_t written = inode_of(kept);
  const double kept_bytes = static_cast<double>(fs::file_size(kept));

  const OpenFigures again = best_of(5, [&] { return in_fresh_process([&] { return open_log(log->path, cache); }); });
  evict(kept);
  const OpenFigures evicted = in_fresh_process([&] { return open_log(log->path, cache); });
  const OpenFigures warm = best_of(5, [&] { return open_log(log->path, cache); });
  const bool read_back = inode_of(kept) == written && again.rows == first.rows && warm.rows == first.rows;

  std::printf("log: %.1f MB, %zu messages\n", mb, first.rows);
  std::printf("reference scan:                 %7.3f s  (%.0f MB/s; CPU %.3f s)\n", reference.seconds,
              mb / reference.seconds, reference.cpu);
  std::printf("first open, indexed afresh:     %7.3f s  (%.2f x the reference scan; CPU %.3f s)\n", first.wall,
              first.wall / reference.seconds, first.cpu);
  std::printf("  then its index kept:          %7.3f s  more: %.1f MB, %.1f bytes per message\n",
              first.done_wall - first.wall, kept_bytes / 1e6, kept_bytes / static_cast<double>(first.rows));
  std::printf("opened again, fresh process:    %7.3f s  whole index ready (goal <= 1 s; %.2f x the reference scan; "
              "CPU %.3f s; best of 5)\n",
              again.wall, again.wall / reference.seconds, again.cpu);
  std::printf("  kept file out of page cache:  %7.3f s\n", evicted.wall);
  std::printf("opened again, same process:     %7.3f s  (memory warm; best of 5)\n", warm.wall);
  std::printf("kept index read back, not written again, rows the same: %s\n", read_back ? "yes" : "NO");

  fs::remove_all(cache);
  if (log->generated) std::remove(log->path.c_str());
  return read_back ? 0 : 1;
}
