// A log file opened in the application's real WebKit window under Xvfb, and followed:
//
//   xvfb-run -a -s "-screen 0 1920x1200x24" build/bench/files_window_bench [MEGABYTES]
//
// The log (1000 MB unless told, about 4.5 million messages) is written once to /tmp by the
// engine-log generator and kept for later runs. Printed:
// 1. the open -> the first rows of the timeline painted, and the longest the main loop was blocked
//    while the file was indexed;
// 2. a row click with the whole log indexed -> painted;
// 3. a message appended to the file -> its row painted at the bottom of the timeline (followed),
//    and the longest the main loop was blocked meanwhile; again with " Skip heartbeats" checked;
// 4. the file rotated (a copy of it takes its name) -> the notice that it was read again, and the
//    longest the main loop was blocked while it was.

#include <sys/stat.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>

#include "app/desktop.h"
#include "desktop/desktop_window.h"
#include "engine_log.h"
#include "main_loop.h"
#include "timeline_queries.h"
#include "ui/page_script.h"
#include "window_bench_support.h"

namespace tagwright::bench {
namespace {

using gui_test::pump_until;
using gui_test::row_in_view;
using namespace std::chrono_literals;

constexpr Report report{52};

// The log of about `megabytes` MB in /tmp, written in pieces of different seeds the first time.
std::string log_file(std::size_t megabytes) {
  const std::string path = "/tmp/tagwright_files_bench_" + std::to_string(megabytes) + "mb.log";
  struct stat status {};
  if (::stat(path.c_str(), &status) == 0 && static_cast<std::size_t>(status.st_size) >= megabytes * 1'000'000) {
    return path;
  }
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  constexpr std::size_t PIECE = 50;
  for (std::size_t done = 0; done < megabytes; done += PIECE) {
    const std::size_t piece = std::min(PIECE, megabytes - done);
    out << test_support::engine_log({.bytes = piece * 1'000'000,
                                     .delimiter = '\x01',
                                     .line_prefix = true,
                                     .seed = static_cast<std::uint32_t>(done / PIECE + 1)});
  }
  return path;
}

std::string appended_message(int n) {
  return "8=FIX.4.4\x01" "9=40\x01" "35=D\x01" "49=APPENDED" + std::to_string(n) +
         "\x01" "56=EXCH_GW_A\x01" "10=000\x01\n";
}

void bench_file(std::size_t megabytes) {
  const std::string path = log_file(megabytes);
  struct stat status {};
  ::stat(path.c_str(), &status);
  std::printf("A %.1f MB FIX 4.4 log file (%s)\n", static_cast<double>(status.st_size) / 1e6, path.c_str());

  auto desktop = std::make_shared<app::Desktop>();
  TimedWindow window(app::app_on_desktop(desktop));
  desktop::link_window(window.host(), desktop);
  show_and_settle(window.host());
  auto& driver = window.driver();

  // 1. Open -> first rows painted; the main loop while the file is indexed.
  Figures first_rows, blocked;
  // Opened three times (Clear closes it in between); the last stays open for what follows.
  for (int run = 0; run < 3; ++run) {
    if (run > 0) {
      driver.evaluate("document.querySelector('button.btn-clear').click(); null");
      pump_until([&] { return driver.count(".panel-timeline .tbl-row") == 0; }, 60s);
      gui_test::pump_for(500ms);
    }
    BlockMeter meter;
    const auto start = Clock::now();
    desktop::open_files(*desktop, {path});
    pump_until([&] { return driver.count(".panel-timeline .tbl-row") > 0; }, 60s);
    const auto painted = window.answered(0, start);
    first_rows.add(ms(Clock::now() - start));
    (void)painted;
    pump_until([&] { return driver.text(".notice-line").rfind("Opened ", 0) == 0; }, 600s);
    blocked.add(meter.longest_since(start));
    std::printf("  %s\n", driver.text(".notice-line").c_str());
  }
  report("open -> first rows painted", first_rows, 300);
  report("longest main-loop block while indexing", blocked, 50);

  // 2. Row clicks with the whole log indexed.
  Figures clicks;
  for (int i = 0; i < 7; ++i) {
    const auto [painted, first] = window.act("document.querySelectorAll('.panel-timeline .tbl-row')[" +
                                             std::to_string(i % 5) + "].click();");
    (void)first;
    clicks.add(painted);
  }
  report("row click -> painted", clicks, 50);

  // 3. Appended messages, scrolled to the bottom; then the same with " Skip heartbeats" checked.
  const auto to_bottom = [&] {
    driver.evaluate(
        "{ const b = document.querySelector('.panel-timeline .tbl-body'); b.scrollTop = b.scrollHeight; } null");
    pump_until([&] { return window.host().settled(); }, 10s);
  };
  int appended_count = 0;
  const auto append_messages = [&](const char* what, const char* blocked_what) {
    Figures appended, append_blocked;
    for (int i = 0; i < 7; ++i) {
      const int n = ++appended_count;
      BlockMeter meter;
      const auto start = Clock::now();
      std::ofstream(path, std::ios::binary | std::ios::app) << appended_message(n);
      if (!pump_until([&] { return driver.evaluate(row_in_view("APPENDED" + std::to_string(n))) == true; }, 10s)) {
        std::printf("  appended message %d never showed\n", n);
        continue;
      }
      appended.add(ms(Clock::now() - start));
      gui_test::pump_for(100ms);
      append_blocked.add(meter.longest_since(start));
    }
    report(what, appended, 200);
    report(blocked_what, append_blocked, 50);
  };
  to_bottom();
  append_messages("appended message -> painted (followed)", "longest main-loop block per append");
  driver.evaluate("document.querySelector('.panel-timeline input[type=checkbox]').click(); null");
  pump_until([&] { return window.host().settled(); }, 60s);
  to_bottom();
  append_messages("the same, Skip heartbeats checked", "longest main-loop block per append, skipping");
  driver.evaluate("document.querySelector('.panel-timeline input[type=checkbox]').click(); null");
  pump_until([&] { return window.host().settled(); }, 60s);

  // 4. Rotation: a copy of the log, written beside it, takes its name.
  {
    const std::string copy = path + ".rotated";
    std::filesystem::copy_file(path, copy, std::filesystem::copy_options::overwrite_existing);
    Figures noticed, rotation_blocked;
    BlockMeter meter;
    const auto start = Clock::now();
    // The logger renames in a process of its own: a rename over a file written just before may
    // wait for the file system to write the new one out, which is not the window's time.
    std::thread rotate([&] { std::filesystem::rename(copy, path); });
    if (pump_until([&] { return driver.text(".notice-line").find(" was truncated or replaced") != std::string::npos; },
                   600s)) {
      noticed.add(ms(Clock::now() - start));
      gui_test::pump_for(100ms);
      rotation_blocked.add(meter.longest_since(start));
      std::printf("  %s\n", driver.text(".notice-line").c_str());
    } else {
      std::printf("  the rotation was never told\n");
    }
    rotate.join();
    report("rotated -> read again, told", noticed, 0);
    report("longest main-loop block while read again", rotation_blocked, 50);
  }
  // The appended lines are taken away again, so the next run opens the same log.
  ::truncate(path.c_str(), status.st_size);
}

}  // namespace
}  // namespace tagwright::bench

int main(int argc, char** argv) {
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  tagwright::gui_test::ensure_gtk();
  tagwright::bench::bench_file(argc > 1 ? std::stoul(argv[1]) : 1000);
  return 0;
}
