// separated_files_bench: an opened log whose fields are separated by "<SOH>" (written out) is read
// through a copy with SOH in its place (files_read_with_separator). Prints the copy's speed, the
// memory it takes (peak resident bytes per input byte), the copy's size, and the reference scan
// of the input for scale.
//
//   separated_files_bench [--size MB] [--file PATH]     (default 100 MB, written under /tmp)

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>

#include "app/separator_reading.h"
#include "engine_log_file.h"

namespace {

// Writes an engine log of about `bytes` with "<SOH>" where it has SOH, a piece at a time.
void write_separated_log(const std::string& path, std::size_t bytes) {
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  constexpr std::size_t PIECE = 16 << 20;
  for (std::uint32_t seed = 1; bytes > 0; ++seed) {
    const std::string log = tagwright::test_support::engine_log(
        {.bytes = std::min(bytes, PIECE), .delimiter = '\x01', .seed = seed});
    std::string separated;
    separated.reserve(log.size() * 2);
    for (char c : log) {
      if (c == '\x01') {
        separated += "<SOH>";
      } else {
        separated += c;
      }
    }
    out.write(separated.data(), static_cast<std::streamsize>(separated.size()));
    bytes -= std::min(bytes, separated.size());
  }
}

// A line of /proc/self/status ("VmHWM", "VmRSS") in bytes.
double status_bytes(const std::string& key) {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line)) {
    if (line.rfind(key + ":", 0) == 0) return std::stod(line.substr(key.size() + 1)) * 1024.0;
  }
  return 0;
}

// Starts the peak resident size afresh from the current one, so that the peak after a step is
// that step's.
void reset_peak() { std::ofstream("/proc/self/clear_refs") << "5"; }

}  // namespace

int main(int argc, char** argv) {
  char size_default[] = "--size";
  char hundred[] = "100";
  char* defaults[] = {argv[0], size_default, hundred};
  const bool no_arguments = argc == 1;
  auto log = tagwright::bench::bench_log(no_arguments ? 3 : argc, no_arguments ? defaults : argv,
                                         "separated_files_bench", write_separated_log);
  if (!log) return 2;
  const tagwright::bench::ScanFigures scan = tagwright::bench::timed_reference_scan(log->path);
  reset_peak();
  const double resident_before = status_bytes("VmRSS");
  const auto start = std::chrono::steady_clock::now();
  const auto copy = tagwright::app::files_read_with_separator({log->path});
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
  const double resident_after = status_bytes("VmHWM");
  if (!copy) {
    std::fprintf(stderr, "no separator found in %s\n", log->path.c_str());
    return 1;
  }
  const double copy_bytes = static_cast<double>(std::filesystem::file_size(*copy));
  const double mb = log->bytes / 1e6;
  std::printf("input                         %10.1f MB\n", mb);
  std::printf("reference scan                %10.1f MB/s\n", mb / scan.seconds);
  std::printf("copy with SOH                 %10.1f MB/s (%.2f s)\n", mb / seconds, seconds);
  std::printf("copy size / input             %10.3f\n", copy_bytes / log->bytes);
  std::printf("peak resident growth / input  %10.4f bytes per byte\n", (resident_after - resident_before) / log->bytes);
  std::printf("peak resident                 %10.1f MB\n", resident_after / 1e6);
  if (log->generated) std::filesystem::remove(log->path);
  return 0;
}
