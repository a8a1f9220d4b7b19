// The timeline at real scale in the real WebKit window under Xvfb (run it with xvfb-run -a):
//
// 1. Ten million rows: the first paint, a scroll step, a jump of the scroll bar, a click -> detail.
// 2. Bursts of wheel steps on 1 MB and 10 MB engine logs, then 10 s idle: what the program sends
//    and the page posts while nobody touches anything (goal: nothing).
// 3. The web process killed: time until the page is back with the same state.
//
// Each action is timed from the moment the page receives it (script run in the page, or a real
// X event) to the page's "painted" acknowledgement of the last batch that answers it.

#include <signal.h>

#include <chrono>
#include <cstdio>
#include <string>
#include <vector>

#include "engine_log.h"
#include "main_loop.h"
#include "panels_root.h"
#include "parser/parse_messages.h"
#include "ui/gtk/host_window.h"
#include "window_bench_support.h"
#include "window_driver.h"

namespace tagwright::bench {
namespace {

using gui_test::pump_for;
using nlohmann::json;
using gui_test::pump_until;
using namespace std::chrono_literals;

constexpr Report report{44};
constexpr char BODY[] = "document.querySelector('.panel-timeline .tbl-body')";

// The two panels in a real window.
struct Panels : TimedWindow {
  Panels() : TimedWindow(gui_test::panels) {}
  // The milliseconds until the page painted what answers `script`; -1 when nothing needed a batch.
  double act(const std::string& script) { return TimedWindow::act(script).first; }
  double answered(std::uint64_t before, Clock::time_point start) { return TimedWindow::answered(before, start).first; }
};

// ---- 1. Ten million rows ------------------------------------------------------------------------

void bench_ten_million_rows() {
  std::printf("10,000,000 messages in the timeline\n");
  // A day of an engine's messages, repeated: copies of a few hundred parsed ones.
  const auto pattern = parser::parse_messages(test_support::engine_log({.bytes = 60'000}));
  std::vector<parser::FixMessage> messages;
  messages.reserve(10'000'000);
  while (messages.size() < 10'000'000) messages.push_back(pattern[messages.size() % pattern.size()]);

  Panels panels;
  Figures first_paint;
  const auto before = panels.host().last_sent_seq();
  const auto start = Clock::now();
  gui_test::panel_messages().set(std::move(messages));
  first_paint.add(panels.answered(before, start));
  report("first paint", first_paint, 300);

  // Steps that stay within the rows already in the page send nothing; the others are timed.
  Figures step;
  for (int k = 0; k < 60 && step.samples.size() < 20; ++k) {
    const double took = panels.act("{ const b = " + std::string(BODY) + "; b.scrollTop += 120; }");
    if (took >= 0) step.add(took);
    pump_for(50ms);
  }
  report("scroll step that moves the window", step, 50);

  Figures jump;
  for (const double at : {0.5, 0.9, 0.1, 1.0, 0.0}) {
    jump.add(panels.act("{ const b = " + std::string(BODY) + "; b.scrollTop = (b.scrollHeight - b.clientHeight) * " +
                        std::to_string(at) + "; }"));
  }
  report("scroll bar jump (5 positions)", jump, 0);

  Figures click;
  for (int k = 0; k < 10; ++k) {
    click.add(panels.act(std::string(BODY) + ".querySelectorAll('.tbl-row')[" + std::to_string(3 + k) + "].click();"));
  }
  report("row click -> detail (10 rows)", click, 50);
}

// ---- 2. Wheel bursts, then idle ------------------------------------------------------------------

void bench_idle_after_wheel(std::size_t bytes) {
  std::printf("%zu MB engine log: wheel bursts, then 10 s idle\n", bytes / 1'000'000);
  Panels panels;
  gui_test::panel_messages().set(parser::parse_messages(test_support::engine_log({.bytes = bytes})));
  panels.answered(0, Clock::now());
  const json box = panels.driver().evaluate("(r => [r.left + r.width / 2, r.top + r.height / 2])(" + std::string(BODY) +
                                            ".getBoundingClientRect())");
  panels.driver().move_to(box[0].get<double>(), box[1].get<double>());
  for (const int steps : {30, -10, 50, -20, 40}) panels.driver().wheel(steps);
  panels.answered(0, Clock::now());
  pump_for(500ms);
  const auto sent = panels.host().last_sent_seq();
  const auto posted = panels.messages();
  const double top = panels.driver().evaluate(std::string(BODY) + ".scrollTop").get<double>();
  pump_for(10s);
  std::printf("  %-*s %llu batches, %zu page messages, scrollTop moved %.0f px (goal: 0, 0, 0)\n", report.label_width,
              "while idle", static_cast<unsigned long long>(panels.host().last_sent_seq() - sent),
              panels.messages() - posted,
              panels.driver().evaluate(std::string(BODY) + ".scrollTop").get<double>() - top);
}

// ---- 3. The web process killed ----------------------------------------------------------------

void bench_web_process_killed() {
  std::printf("web process killed -> page back with the same state\n");
  Panels panels;
  gui_test::panel_messages().set(parser::parse_messages(test_support::engine_log({.bytes = 1'000'000})));
  panels.answered(0, Clock::now());
  panels.act("{ const b = " + std::string(BODY) + "; b.scrollTop = 20000; }");
  panels.act(std::string(BODY) + ".querySelectorAll('.tbl-row')[5].click();");
  const std::string state_script = "[" + std::string(BODY) +
                                   ".querySelector('.row-selected') && " + std::string(BODY) +
                                   ".querySelector('.row-selected').textContent, document.querySelectorAll('.panel-detail "
                                   ".tbl-row').length]";
  const json before = panels.driver().evaluate(state_script);
  Figures back;
  for (int k = 0; k < 3; ++k) {
    const auto pids = gui_test::child_processes("WebKitWebProces");
    if (pids.empty()) break;
    const auto start = Clock::now();
    const auto loads = panels.host().page_loads();
    kill(pids.front(), SIGKILL);
    pump_until([&] { return panels.host().page_loads() > loads && panels.host().settled(); }, 30s);
    back.add(ms(Clock::now() - start));
    const json after = panels.driver().evaluate(state_script);
    if (after != before) std::printf("  the state differs: %s, was %s\n", after.dump().c_str(), before.dump().c_str());
    pump_for(1s);
  }
  report("kill -> remounted page painted", back, 3000);
}

}  // namespace
}  // namespace tagwright::bench

int main() {
  using namespace tagwright;
  gui_test::ensure_gtk();
  bench::bench_ten_million_rows();
  bench::bench_idle_after_wheel(1'000'000);
  bench::bench_idle_after_wheel(10'000'000);
  bench::bench_web_process_killed();
  return 0;
}
