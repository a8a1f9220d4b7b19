// A log whose one value is hundreds of megabytes, in the application's real WebKit window under
// Xvfb:
//
//   xvfb-run -a -s "-screen 0 1920x1200x24" build/bench/long_value_window_bench [MEGABYTES]
//
// The log (a heartbeat, an ExecutionReport whose Text(58) holds MEGABYTES MB, 200 unless told,
// and another heartbeat) is written to /tmp and removed at the end. Printed:
// 1. the open -> "Opened …" painted, and the longest the main loop was blocked meanwhile; keys
//    while the long message is read off the main loop, and the longest block until it was read;
// 2. keys (Down onto the long row, Up off it) -> painted, and Raw Text and Table -> painted;
// 3. the memory of this process and its web processes, at its highest;
// 4. the program itself, given the log: the memory of it and its web processes, at its highest,
//    and how long its web processes outlive it once it is killed (SIGKILL).

#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

#include <gio/gio.h>

#include "app/desktop.h"
#include "desktop/desktop_window.h"
#include "main_loop.h"
#include "window_bench_support.h"

namespace tagwright::bench {
namespace {

using gui_test::pump_for;
using gui_test::pump_until;
using namespace std::chrono_literals;

constexpr Report report{44};

std::string write_log(std::size_t megabytes) {
  const std::string path = "/tmp/tagwright_long_value_bench_" + std::to_string(getpid()) + ".log";
  std::ofstream out(path, std::ios::binary | std::ios::trunc);
  out << "8=FIX.4.4\x01" "9=5\x01" "35=0\x01" "49=FIRST\x01" "56=C\x01" "10=000\x01\n";
  out << "8=FIX.4.4\x01" "9=5\x01" "35=8\x01" "49=LONG\x01" "56=C\x01" "58=";
  const std::string megabyte(1'000'000, 'x');
  for (std::size_t i = 0; i < megabytes; ++i) out << megabyte;
  out << "\x01" "10=000\x01\n";
  out << "8=FIX.4.4\x01" "9=5\x01" "35=0\x01" "49=LAST\x01" "56=C\x01" "10=000\x01\n";
  return path;
}

// The highest the memory of a process and the processes below it has been, sampled every 100 ms
// on the main loop while it lives.
class PeakMemory {
 public:
  explicit PeakMemory(int root) : root_(root) {
    source_ = g_timeout_add(100, +[](gpointer self) -> gboolean {
      static_cast<PeakMemory*>(self)->sample();
      return G_SOURCE_CONTINUE;
    }, this);
  }
  ~PeakMemory() { g_source_remove(source_); }
  PeakMemory(const PeakMemory&) = delete;
  PeakMemory& operator=(const PeakMemory&) = delete;
  void sample() { peak_kb_ = std::max(peak_kb_, family_resident_kb(root_)); }
  double peak_mb() const { return static_cast<double>(peak_kb_) / 1024.0; }

 private:
  int root_;
  long peak_kb_ = 0;
  guint source_ = 0;
};

Figures one(double value) {
  Figures figures;
  figures.add(value);
  return figures;
}

void bench_in_window(const std::string& path) {
  PeakMemory memory(static_cast<int>(getpid()));
  auto desktop = std::make_shared<app::Desktop>();
  TimedWindow window(app::app_on_desktop(desktop));
  desktop::link_window(window.host(), desktop);
  show_and_settle(window.host());
  auto& driver = window.driver();

  // 1. The open.
  BlockMeter meter;
  const auto start = Clock::now();
  desktop::open_files(*desktop, {path});
  const auto notice = [&] {
    const auto text = driver.evaluate("document.querySelector('.notice-line')?.textContent ?? ''");
    return text.is_string() ? text.get<std::string>() : std::string();
  };
  const bool opened = pump_until([&] { return notice().rfind("Opened ", 0) == 0; }, 600s);
  pump_until([&] { return window.host().settled(); }, 60s);
  std::printf("  %s\n", opened ? notice().c_str() : "never opened");
  report("open -> \"Opened\" painted", one(ms(Clock::now() - start)), 0);
  report("longest main-loop block while opening", one(meter.longest_since(start)), 0);
  // The long message is read off the main loop: its row says so until it shows the value's start.
  const auto long_row_shows = [&](const char* what) {
    const auto shown = driver.evaluate("document.querySelectorAll('.panel-timeline .tbl-row')[1]?.querySelector('" +
                                       std::string(what) + "') != null");
    return shown.is_boolean() && shown.get<bool>();
  };
  const bool reading_after_open = !long_row_shows(".more-characters");
  Figures while_read;
  for (int i = 0; i < 6 && !long_row_shows(".more-characters"); ++i) {
    // Down onto the row being read, Up off it: the answer does not wait for the reading.
    if (i == 0) {
      window.act("document.querySelector('.panel-timeline .tbl-row').click();");
      driver.evaluate("document.querySelector('.panel-timeline .table-wrap').focus(); null");
    }
    const std::uint64_t before = window.host().last_sent_seq();
    const auto pressed = Clock::now();
    driver.key(i % 2 == 0 ? "Down" : "Up");
    while_read.add(window.answered(before, pressed).first);
  }
  pump_until([&] { return long_row_shows(".more-characters"); }, 600s);
  std::printf("  the long message %s read when \"Opened\" was painted; read %.0f ms after the open\n",
              reading_after_open ? "was still being" : "was already", ms(Clock::now() - start));
  if (!while_read.samples.empty()) report("key while the long message is read", while_read, 1000);
  report("longest main-loop block, open to message read", one(meter.longest_since(start)), 50);

  // 2. Keys over the long row, and the Raw Text view of it.
  window.act("document.querySelector('.panel-timeline .tbl-row').click();");
  driver.evaluate("document.querySelector('.panel-timeline .table-wrap').focus(); null");
  Figures keys;
  for (int i = 0; i < 8; ++i) {
    const std::uint64_t before = window.host().last_sent_seq();
    const auto pressed = Clock::now();
    driver.key(i % 2 == 0 ? "Down" : "Up");
    keys.add(window.answered(before, pressed).first);
  }
  report("key (Down onto / Up off the long row)", keys, 1000);
  window.act("document.querySelectorAll('.panel-timeline .tbl-row')[1].click();");
  Figures views;
  for (int i = 0; i < 4; ++i) {
    views.add(window.act("document.querySelectorAll('.view-tabs .tab-btn')[" + std::to_string(1 - i % 2) +
                         "].click();")
                  .first);
  }
  report("Raw Text / Table of the long message", views, 1000);
  std::printf("  page text: %s characters\n", driver.evaluate("document.body.textContent.length").dump().c_str());

  // 3. Memory.
  memory.sample();
  std::vector<std::string> processes;
  family_resident_kb(static_cast<int>(getpid()), &processes);
  for (const auto& process : processes) std::printf("    %s\n", process.c_str());
  std::printf("  %-44s %7.0f MB  (goal <= 2048 MB)\n", "memory at its highest, with web processes", memory.peak_mb());
}

// The program given the log, measured from outside, then killed.
void bench_program(const std::string& path) {
  GSubprocess* program = g_subprocess_new(G_SUBPROCESS_FLAGS_NONE, nullptr, TAGWRIGHT_PATH, path.c_str(), nullptr);
  if (program == nullptr) {
    std::printf("  the program did not start\n");
    return;
  }
  const int pid = std::stoi(g_subprocess_get_identifier(program));
  PeakMemory memory(pid);
  // The window and its web process come up, the log is read: 20 s of it, sampled.
  pump_for(20s);
  memory.sample();
  std::vector<std::string> processes;
  family_resident_kb(pid, &processes);
  for (const auto& process : processes) std::printf("    %s\n", process.c_str());
  std::printf("  %-44s %7.0f MB  (goal <= 2048 MB)\n", "the program at its highest, with web processes",
              memory.peak_mb());

  const std::vector<int> below = descendants(pid);
  const auto killed = Clock::now();
  ::kill(pid, SIGKILL);
  g_subprocess_wait(program, nullptr, nullptr);
  g_object_unref(program);
  // A process is gone once /proc no longer has its memory (a zombie has none).
  const bool ended = pump_until(
      [&] {
        for (const int child : below) {
          if (resident_kb(child) > 0) return false;
        }
        return true;
      },
      30s);
  if (ended) {
    report("killed -> its web processes ended", one(ms(Clock::now() - killed)), 1000);
  } else {
    std::printf("  its web processes still run 30 s after it was killed\n");
  }
}

}  // namespace
}  // namespace tagwright::bench

int main(int argc, char** argv) {
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  tagwright::gui_test::ensure_gtk();
  const std::size_t megabytes = argc > 1 ? std::stoul(argv[1]) : 200;
  const std::string path = tagwright::bench::write_log(megabytes);
  std::printf("A log with one value of %zu MB (%s)\n", megabytes, path.c_str());
  tagwright::bench::bench_in_window(path);
  tagwright::bench::bench_program(path);
  std::remove(path.c_str());
  return 0;
}
