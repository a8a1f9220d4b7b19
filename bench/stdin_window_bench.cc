// Standard input read as the log in the application's real WebKit window under Xvfb, as
// `tagwright -` reads it:
//
//   xvfb-run -a -s "-screen 0 1920x1200x24" build/bench/stdin_window_bench [LINES]
//
// A pipe stands for standard input. Printed: a line (one message) written into the pipe -> its
// row painted in view in the timeline (scrolled to its end), over LINES lines (50 unless told), one
// at a time, each after the one before showed and a pause such as a live log has between two
// lines; and the longest the main loop was blocked meanwhile.

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>

#include "app/desktop.h"
#include "desktop/desktop_window.h"
#include "main_loop.h"
#include "timeline_queries.h"
#include "window_bench_support.h"

namespace tagwright::bench {
namespace {

using gui_test::pump_until;
using gui_test::row_in_view;
using namespace std::chrono_literals;

constexpr Report report{44};

std::string piped_message(int n) {
  return "8=FIX.4.4\x01" "9=40\x01" "35=D\x01" "49=PIPED" + std::to_string(n) +
         "\x01" "56=EXCH_GW_A\x01" "10=000\x01\n";
}

void bench_pipe(int lines) {
  int pipe_ends[2];
  // Not inherited by the web processes: a writing end left open in one would keep the pipe from ending.
  if (::pipe2(pipe_ends, O_CLOEXEC) != 0) {
    std::perror("pipe");
    return;
  }
  auto desktop = std::make_shared<app::Desktop>();
  TimedWindow window(app::app_on_desktop(desktop));
  desktop::link_window(window.host(), desktop);
  show_and_settle(window.host());
  auto& driver = window.driver();
  desktop->open_standard_input(pipe_ends[0]);
  const auto notice_starts = [&](const char* start) {
    return driver.evaluate(std::string("(document.querySelector('.notice-line')?.textContent ?? '').startsWith('") +
                           start + "')") == true;
  };
  pump_until([&] { return notice_starts("Reading standard input"); }, 10s);

  // A list that has just grown taller than the timeline is not followed until it is scrolled to its
  // end (as one scrolled anywhere else is left where it is): the user scrolls down once.
  const auto to_bottom = [&] {
    driver.evaluate(
        "{ const b = document.querySelector('.panel-timeline .tbl-body'); b.scrollTop = b.scrollHeight; } null");
    pump_until([&] { return window.host().settled(); }, 10s);
  };
  Figures painted, blocked;
  for (int n = 1; n <= lines; ++n) {
    // A pause between lines, as a live log has: the window is idle when the line comes.
    gui_test::pump_for(50ms);
    to_bottom();
    BlockMeter meter;
    const std::string line = piped_message(n);
    const auto start = Clock::now();
    if (::write(pipe_ends[1], line.data(), line.size()) != static_cast<ssize_t>(line.size())) {
      std::perror("write");
      break;
    }
    if (!pump_until([&] { return driver.evaluate(row_in_view("PIPED" + std::to_string(n))) == true; }, 2s)) {
      const bool in_page = driver.evaluate("[...document.querySelectorAll('.panel-timeline .tbl-row')].some(r => "
                                           "r.children[1].textContent === 'PIPED" + std::to_string(n) + "')") == true;
      std::printf("  line %d: %s\n", n,
                  in_page ? "its row came below the view (the timeline had just grown taller than its view)"
                          : "never showed");
      continue;
    }
    painted.add(ms(Clock::now() - start));
    blocked.add(meter.longest_since(start));
  }
  std::printf("%d lines written one at a time into the pipe\n", lines);
  report("line written -> row painted", painted, 200);
  report("longest main-loop block per line", blocked, 50);
  ::close(pipe_ends[1]);
  pump_until([&] { return notice_starts("Standard input ended"); }, 10s);
  std::printf("  %s\n", driver.text(".notice-line").c_str());
  ::close(pipe_ends[0]);
}

}  // namespace
}  // namespace tagwright::bench

int main(int argc, char** argv) {
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  tagwright::gui_test::ensure_gtk();
  const int lines = argc > 1 ? std::atoi(argv[1]) : 50;
  tagwright::bench::bench_pipe(lines > 0 ? lines : 50);
  return 0;
}
