// The session view over a generated log, as the window runs it, C++ side only (the page's own
// drawing is not counted): the log shown, then Ctrl+I; the reading runs in the background while
// the UI thread steps as the window would. Prints the time to the first figures and to the
// complete summary, and the longest single step of the UI thread (posted results, render, diff),
// whose goal is 50 ms of the thread's CPU time (the wall clock counts what others ran on a shared
// machine as well).
//
//   session_bench [--orders N]   (orders per session, 10 sessions; default 4000)

#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <thread>

#include "app/app.h"
#include "session_log.h"
#include "thread_clock.h"
#include "ui/test_renderer.h"

namespace {

using namespace tagwright;
using bench::Clock;
using bench::cpu_ms;
using bench::ms_since;

}  // namespace

int main(int argc, char** argv) {
  std::size_t orders = 4000;
  for (int i = 1; i + 1 < argc; ++i) {
    if (std::strcmp(argv[i], "--orders") == 0) orders = std::strtoul(argv[++i], nullptr, 10);
  }
  const test_support::SessionLog log = test_support::session_log({.sessions = 10, .orders_per_session = orders});
  ui::TestRenderer r{app::App};
  r.input(r.get("textarea.fix-input"), log.text);
  r.click(r.get_by_text("Process"));
  r.settle();
  std::printf("log: %zu messages, %.1f MB, %zu rejects, %zu gaps planted\n", log.messages,
              static_cast<double>(log.text.size()) / 1e6, log.rejects.size(),
              [&] {
                std::size_t n = 0;
                for (const auto& [stream, gaps] : log.gaps) n += gaps.size();
                return n;
              }());

  const auto started = Clock::now();
  double longest_step = r.key(r.body(), "Ctrl+I") ? ms_since(started) : 0.0;
  double longest_step_cpu = 0.0;
  double first = -1;
  std::size_t steps = 0;
  while (true) {
    const auto step_start = Clock::now();
    const double step_cpu_start = cpu_ms();
    const bool ran = r.step();
    const double step = ms_since(step_start);
    if (ran) {
      ++steps;
      longest_step = std::max(longest_step, step);
      longest_step_cpu = std::max(longest_step_cpu, cpu_ms() - step_cpu_start);
    }
    const bool figures = r.query(".session-part") != nullptr;
    if (figures && first < 0) first = ms_since(started);
    if (figures && r.query(".session-progress") == nullptr) break;
    if (!ran) std::this_thread::sleep_for(std::chrono::milliseconds(1));
  }
  const double complete = ms_since(started);
  std::printf("first figures: %.0f ms\ncomplete:      %.0f ms (%.0f messages/s)\n", first, complete,
              static_cast<double>(log.messages) / complete * 1e3);
  std::printf("longest UI-thread step: %.1f ms wall, %.1f ms CPU, over %zu steps (goal: 50 ms)%s\n", longest_step,
              longest_step_cpu, steps, longest_step_cpu <= 50.0 ? "" : "  OVER THE GOAL");
  return 0;
}
