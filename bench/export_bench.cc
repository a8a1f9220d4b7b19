// "Export…" of every row of a log of about a million messages to CSV, as the window runs it, C++
// side only: the log opened from a file (its rows parsed from the index as they are read), the
// export started, the UI thread stepping as the window would until the notice says it is done.
// Prints rows per second, the export's peak memory (the process's resident high-water mark, reset
// once the log is open) and the UI thread's longest step (goal: 50 ms of its CPU time).
//
//   export_bench [--orders N]   (orders, with a heartbeat before every fourth; default 800,000)

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

#include "app/app.h"
#include "app/desktop.h"
#include "planted_rows.h"
#include "thread_clock.h"
#include "ui/test_renderer.h"

namespace {

using namespace tagwright;
using bench::Clock;
using bench::cpu_ms;
using bench::ms_since;

// The process's resident high-water mark in MB (VmHWM).
double peak_resident_mb() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("VmHWM:", 0) == 0) return std::strtod(line.c_str() + 6, nullptr) / 1024.0;
  }
  return -1.0;
}

// Starts the high-water mark again from what is resident now.
void reset_peak_resident() { std::ofstream("/proc/self/clear_refs") << "5"; }

}  // namespace

int main(int argc, char** argv) {
  std::size_t orders = 800'000;
  for (int i = 1; i + 1 < argc; ++i) {
    if (std::strcmp(argv[i], "--orders") == 0) orders = std::strtoul(argv[++i], nullptr, 10);
  }
  const std::filesystem::path folder =
      std::filesystem::temp_directory_path() / ("tagwright_export_bench_" + std::to_string(getpid()));
  std::filesystem::create_directories(folder);
  const std::filesystem::path log_path = folder / "engine.log";
  std::size_t messages = 0;
  std::size_t log_bytes = 0;
  {
    const test_support::PlantedLog log = test_support::planted_log(orders);
    std::ofstream(log_path, std::ios::binary) << log.text;
    messages = log.messages;
    log_bytes = log.text.size();
  }
  auto desktop = std::make_shared<app::Desktop>();
  const std::string target = (folder / "engine.csv").string();
  desktop->choose_export_file = [&](const std::string&, std::function<void(app::ExportRequest)> chosen) {
    chosen({target, app::ExportFormat::csv, {"38", "44", "58"}});
  };
  ui::TestRenderer r;
  r.mount(app::app_on_desktop(desktop));
  desktop->open({log_path.string()});
  r.settle(std::chrono::minutes(5));
  std::printf("log: %zu messages, %.1f MB\n", messages, static_cast<double>(log_bytes) / 1e6);

  reset_peak_resident();
  const double resident_before = peak_resident_mb();
  const auto started = Clock::now();
  desktop->export_rows();
  double longest_step = 0.0;
  double longest_step_cpu = 0.0;
  std::size_t steps = 0;
  const auto notice = [&] {
    const ui::TestNode* line = r.query(".notice-line");
    return line == nullptr ? std::string() : line->text_content();
  };
  while (notice().rfind("Exported", 0) != 0 && notice().rfind("Cannot", 0) != 0) {
    const auto step_start = Clock::now();
    const double step_cpu_start = cpu_ms();
    const bool ran = r.step();
    if (ran) {
      ++steps;
      longest_step = std::max(longest_step, ms_since(step_start));
      longest_step_cpu = std::max(longest_step_cpu, cpu_ms() - step_cpu_start);
    } else {
      std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
  }
  const double took = ms_since(started);
  std::printf("%s\n", notice().c_str());
  std::printf("export: %.0f ms, %.0f rows/s, %.1f MB written\n", took, static_cast<double>(messages) / took * 1e3,
              static_cast<double>(std::filesystem::file_size(target)) / 1e6);
  std::printf("peak resident during the export: %.1f MB (%.1f MB before it began)\n", peak_resident_mb(),
              resident_before);
  std::printf("longest UI-thread step: %.1f ms wall, %.1f ms CPU, over %zu steps (goal: 50 ms)%s\n", longest_step,
              longest_step_cpu, steps, longest_step_cpu <= 50.0 ? "" : "  OVER THE GOAL");
  std::filesystem::remove_all(folder);
  return 0;
}
