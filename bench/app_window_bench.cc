// The application's benchmarks: App in the real WebKit window under Xvfb, each action timed from
// the moment the page receives it (a click or a scroll made by script in the page, a key pressed
// through XTest) to the page's "painted" acknowledgement of the last batch that answers it.
//
//   xvfb-run -a -s "-screen 0 1920x1200x24" build/bench/app_window_bench
//
// 1. "Sample data" -> painted timeline.
// 2. A log of 100,000 messages already in the input: "Process", a row click, scrolling the
//    timeline, toggling " Skip heartbeats", and the memory of the process and its web processes.
// 3. A keystroke with 1 MB in the input (the largest paste that still goes into it), against the
//    same textarea with nothing behind it.
// 4. A real ctrl+v of a 10 MB and of a 50 MB log, loaded directly: the time until the timeline is
//    painted, the longest the main loop was blocked meanwhile, and the process's memory at start,
//    with the log and after "Clear".

#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <functional>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "app/app.h"
#include "app/stylesheet.h"
#include "engine_log.h"
#include "main_loop.h"
#include "raw_page.h"
#include "ui/gtk/host_window.h"
#include "ui/page_script.h"
#include "ui/protocol.h"
#include "window_bench_support.h"
#include "window_driver.h"

namespace tagwright::bench {
namespace {

using gui_test::pump_until;
using namespace std::chrono_literals;

constexpr Report report{56};

// When each input reached C++, the page's probes and the first piece of a large paste; a base of
// AppUnderTest, so that it exists before the window that fills it.
struct InputTimes {
  std::vector<Clock::time_point> probes_;
  std::vector<Clock::time_point> inputs_;
  Clock::time_point first_piece_;
};

// The application in a real window, with the time each batch went out and was painted, when
// each input reached C++, and the page's probes.
class AppUnderTest : private InputTimes, public TimedWindow {
 public:
  AppUnderTest()
      : TimedWindow(app::App, [this](std::string_view json, const std::optional<ui::PageMessage>& message) {
          if (message && (std::holds_alternative<ui::page_message::Input>(*message) ||
                          std::holds_alternative<ui::page_message::Splice>(*message))) {
            inputs_.push_back(Clock::now());
          }
          if (!message && json.find("\"probe\"") != std::string_view::npos) probes_.push_back(Clock::now());
          if (message && std::holds_alternative<ui::page_message::PasteChunk>(*message) &&
              first_piece_ == Clock::time_point()) {
            first_piece_ = Clock::now();
          }
        }) {}

  const std::vector<Clock::time_point>& probes() const { return probes_; }
  // When the first piece of a large paste reached C++ (none yet: the epoch).
  Clock::time_point first_piece() const { return first_piece_; }
  // When each input event had been handled in C++.
  const std::vector<Clock::time_point>& inputs() const { return inputs_; }

  // Puts `text` into the text input as a paste would (the value, then its input event) and waits
  // until the page has settled.
  void paste(const std::string& text) {
    driver().evaluate("{ const t = document.querySelector('textarea.fix-input'); t.value = " +
                      ui::js_template_literal(text) + "; t.dispatchEvent(new Event('input', {bubbles: true})); } null");
    pump_until([&] { return host().settled(); }, 120s);
  }

  // How many characters the text input holds, as the page says.
  std::string input_length() {
    return driver().evaluate("document.querySelector('textarea.fix-input').value.length").dump();
  }
};

std::string click_script(const std::string& selector, std::size_t nth = 0) {
  return "document.querySelectorAll(" + ui::js_template_literal(selector) + ")[" + std::to_string(nth) +
         "].click();";
}

// What an action's figures are printed as: the whole action, with its goal, and the part of it
// until the first batch leaves C++.
struct ActionLabels {
  const char* total;
  double goal;
  const char* in_cpp;
};

// Runs `count` actions, the k-th the script `script(k)`, `pause` apart, and prints their figures.
void time_actions(AppUnderTest& app, std::size_t count, const std::function<std::string(std::size_t)>& script,
                  std::chrono::milliseconds pause, const ActionLabels& labels) {
  Figures total;
  Figures in_cpp;
  for (std::size_t k = 0; k < count; ++k) {
    const auto [total_ms, in_cpp_ms] = app.act(script(k));
    total.add(total_ms);
    in_cpp.add(in_cpp_ms);
    gui_test::pump_for(pause);
  }
  report(labels.total, total, labels.goal);
  report(labels.in_cpp, in_cpp, 0);
}

// ---- 1. Sample data ------------------------------------------------------------------------

void bench_sample_data() {
  std::printf("\"Sample data\" -> painted timeline\n");
  AppUnderTest app;
  Figures first;
  Figures again;
  Figures cpp;
  for (int k = 0; k < 15; ++k) {
    // A second click on the same session changes nothing on the page; clear it in between.
    if (k > 0) app.act(click_script("button.btn-clear"));
    gui_test::pump_for(50ms);
    const auto [total, in_cpp] = app.act(click_script("button.btn-sample"));
    (k == 0 ? first : again).add(total);
    cpp.add(in_cpp);
  }
  report("first click (fills the empty input and timeline)", first, 100);
  report("later clicks (after \"Clear\")", again, 100);
  report("  of which: click -> first batch leaves C++", cpp, 0);
  std::printf("  (rows: %d)\n", app.driver().count(".panel-timeline .tbl-row"));
}

// ---- 2. A log of 100,000 messages ----------------------------------------------------------

std::string big_log(std::size_t MESSAGES) {
  std::string log;
  log.reserve(MESSAGES * 150);
  char line[400];
  for (std::size_t i = 0; i < MESSAGES; ++i) {
    const unsigned seconds = static_cast<unsigned>(i / 10);
    const char* side = i % 3 == 0 ? "2" : "1";
    int n = 0;
    switch (i % 5) {
      case 0:  // a heartbeat: hidden by " Skip heartbeats"
        n = std::snprintf(line, sizeof line,
                          "8=FIX.4.4|9=60|35=0|34=%zu|49=EXEC|52=20240102-%02u:%02u:%02u.000|56=CLIENT|10=000|", i,
                          seconds / 3600 % 24, seconds / 60 % 60, seconds % 60);
        break;
      case 1:
      case 3:
        n = std::snprintf(line, sizeof line,
                          "8=FIX.4.4|9=120|35=D|34=%zu|49=CLIENT|52=20240102-%02u:%02u:%02u.000|56=EXEC|11=ORD%07zu|"
                          "21=1|38=%zu|40=2|44=101.25|54=%s|55=MSFT|59=0|60=20240102-00:00:00|10=000|",
                          i, seconds / 3600 % 24, seconds / 60 % 60, seconds % 60, i, 100 + i % 900, side);
        break;
      default:
        n = std::snprintf(line, sizeof line,
                          "8=FIX.4.4|9=160|35=8|34=%zu|49=EXEC|52=20240102-%02u:%02u:%02u.000|56=CLIENT|11=ORD%07zu|"
                          "17=E%zu|37=O%zu|39=2|150=F|31=101.25|32=%zu|38=%zu|54=%s|55=MSFT|10=000|",
                          i, seconds / 3600 % 24, seconds / 60 % 60, seconds % 60, i - 1, i, i, 100 + i % 900,
                          100 + i % 900, side);
    }
    log.append(line, static_cast<std::size_t>(n));
    log += '\n';
  }
  return log;
}

void bench_big_log(std::size_t MESSAGES) {
  const std::string log = big_log(MESSAGES);
  std::printf("A log of %zu messages (%.1f MB) in the input\n", MESSAGES, log.size() / 1e6);
  AppUnderTest app;
  auto& driver = app.driver();

  const auto put_start = Clock::now();
  app.paste(log);
  std::printf("  (the log in the input, as the page holds it: %.0f ms; %s characters)\n", ms(Clock::now() - put_start),
              app.input_length().c_str());

  Figures process;
  Figures process_cpp;
  for (int k = 0; k < 3; ++k) {
    // Processing the same text again shows the same rows; a selection made in between is what
    // the second "Process" clears, so that each one has something to paint.
    if (k > 0) app.act(click_script(".panel-timeline .tbl-row", 1));
    const auto [total, in_cpp] = app.act(click_script("button.btn-process"));
    process.add(total);
    process_cpp.add(in_cpp);
    gui_test::pump_for(100ms);
  }
  report("\"Process\" -> painted timeline", process, 1000);
  report("  of which: click -> parsed, rendered, first batch sent", process_cpp, 0);
  std::printf("  (rows in the page: %d of %zu)\n", driver.count(".panel-timeline .tbl-row"), MESSAGES);

  time_actions(app, 15, [](std::size_t k) { return click_script(".panel-timeline .tbl-row", 1 + k % 7); }, 50ms,
               {"row click -> painted detail panel", 50, "  of which: click -> first batch leaves C++"});

  const double positions[] = {0.5, 0.25, 0.75, 0.1, 0.9, 0.4, 0.6, 0.33, 0.66, 0.5, 0.2, 0.8, 0.45, 0.55, 0.05};
  time_actions(app, std::size(positions),
               [&](std::size_t k) {
                 return "{ const b = document.querySelector('.panel-timeline .tbl-body'); b.scrollTop = " +
                        std::to_string(positions[k]) + " * b.scrollHeight; }";
               },
               30ms,
               {"timeline scroll -> rows painted (one frame)", 50, "  of which: scroll -> first batch leaves C++"});

  time_actions(app, 10, [](std::size_t) { return click_script(".panel-timeline input[type=checkbox]"); }, 50ms,
               {"\" Skip heartbeats\" toggled -> painted timeline", 100,
                "  of which: click -> first batch leaves C++"});

  std::vector<std::string> processes;
  const long kb = family_resident_kb(static_cast<int>(getpid()), &processes);
  std::printf("  memory with the log loaded: %.0f MB resident (goal < 1024 MB):", kb / 1024.0);
  for (const auto& p : processes) std::printf(" [%s]", p.c_str());
  std::printf("\n");
}

// ---- 3. A keystroke with 1 MB in the input -------------------------------------------------

void bench_keystroke() {
  std::printf("A keystroke with 1 MB in the input\n");
  const std::string& text = megabyte_log();
  const Keyboard keyboard;
  constexpr int KEYS = 25;

  // WebKit alone: the same styled textarea in the same page, with nothing listening.
  Figures bare;
  {
    gui_test::RawPage page({"Tagwright", {1280.0, 900.0}});
    using nlohmann::json;
    page.apply(json::array({
        json::array({"element", 1, "style"}),
        json::array({"text", 2, std::string(app::STYLESHEET)}),
        json::array({"insert", 1, 2, nullptr}),
        json::array({"insert", 0, 1, nullptr}),
        json::array({"element", 3, "div"}),
        json::array({"set_attr", 3, "class", "root"}),
        json::array({"insert", 0, 3, nullptr}),
        json::array({"element", 4, "textarea"}),
        json::array({"set_attr", 4, "class", "fix-input"}),
        json::array({"set_prop", 4, "value", text}),
        json::array({"insert", 3, 4, nullptr}),
    }));
    bare = time_bare_keys(page, "textarea.fix-input", keyboard, KEYS);
  }
  report("WebKit alone: key -> the textarea's next frame", bare, 0);

  // Typing changes only the input's value, which the page already holds and reports as an edit:
  // the text input renders again and finds nothing to send. What the user waits for is the later of the page's own next frame and
  // C++ being done with the keystroke.
  Figures app_key;
  Figures app_frame;
  Figures app_cpp;
  {
    AppUnderTest app;
    auto& driver = app.driver();
    app.paste(text);
    prepare_typing(driver, "textarea.fix-input");
    for (int k = 0; k < KEYS; ++k) {
      const auto probes_before = app.probes().size();
      const auto inputs_before = app.inputs().size();
      const auto start = Clock::now();
      keyboard.press_key();
      Clock::time_point rendered;
      pump_until([&] {
        if (app.inputs().size() == inputs_before || !app.host().settled()) return false;
        if (rendered == Clock::time_point()) rendered = Clock::now();
        return app.probes().size() > probes_before;
      }, 60s);
      app_frame.add(ms(app.probes().back() - start));
      app_cpp.add(ms(rendered - start));
      app_key.add(std::max(ms(app.probes().back() - start), ms(rendered - start)));
      gui_test::pump_for(50ms);
    }
    std::printf("  (the input now holds %s characters; batches sent while typing: %llu)\n",
                app.input_length().c_str(),
                static_cast<unsigned long long>(app.host().last_sent_seq()));
  }
  report("App: key -> the page's next frame", app_frame, 0);
  report("App: key -> the value in C++, input rendered, nothing sent", app_cpp, 0);
  report("App: key -> both done", app_key, 0);
  std::printf("  added over WebKit alone: %.1f ms (median; goal <= 10 ms)\n", app_key.median() - bare.median());
}

// ---- 4. A real paste of a log too large to edit ---------------------------------------------

void bench_paste(std::size_t megabytes, double goal_ms) {
  const std::string log = test_support::engine_log({.bytes = megabytes * 1'000'000, .delimiter = '\x01'});
  std::printf("A real ctrl+v of a %.1f MB FIX 4.4 log\n", log.size() / 1e6);
  const Keyboard keyboard;
  AppUnderTest app;
  auto& driver = app.driver();
  const long start_kb = resident_kb(static_cast<int>(getpid()));
  // The clipboard is owned by another program, as when a log is copied from an editor.
  const std::string path = std::filesystem::temp_directory_path() / "tagwright_paste_bench.log";
  std::ofstream(path, std::ios::binary) << log;
  if (std::system(("xclip -selection clipboard -i < " + path).c_str()) != 0) std::printf("  (xclip failed)\n");
  std::filesystem::remove(path);
  driver.click("textarea.fix-input");
  app.host().page().run_script("document.querySelector('textarea.fix-input').focus()");
  gui_test::pump_for(300ms);

  const auto before = app.host().last_sent_seq();
  double painted_ms = -1;
  double longest = 0;
  double ours = 0;
  double to_first_piece = 0;
  std::string progress = "none";
  {
    BlockMeter meter;
    const auto start = Clock::now();
    keyboard.press_paste();
    // Done when the notice says the log was loaded and the page painted it.
    pump_until([&] {
      const auto notice = driver.evaluate("document.querySelector('.notice-line')?.textContent ?? ''");
      const std::string text = notice.is_string() ? notice.get<std::string>() : "";
      if (text.starts_with("Loading")) progress = text;
      return app.host().last_sent_seq() > before && app.host().settled() && text.find("loaded directly") != std::string::npos;
    }, 120s);
    painted_ms = app.answered(before, start).first;
    longest = meter.longest_ms();
    ours = meter.longest_since(app.first_piece());
    to_first_piece = ms(app.first_piece() - start);
  }
  Figures painted;
  painted.add(painted_ms);
  report("ctrl+v -> loaded log painted", painted, goal_ms);
  Figures blocked;
  blocked.add(longest);
  report("  longest main-loop block, ctrl+v on", blocked, 0);
  Figures blocked_ours;
  blocked_ours.add(ours);
  report("  longest main-loop block, first piece in C++ on", blocked_ours, 100);
  std::printf("  (ctrl+v -> first piece of the text in C++: %.0f ms, WebKit reading the clipboard)\n", to_first_piece);
  std::printf("  (notice: %s; the last progress shown: %s)\n",
              driver.evaluate("document.querySelector('.notice-line')?.textContent").dump().c_str(), progress.c_str());
  const long loaded_kb = resident_kb(static_cast<int>(getpid()));

  app.act(click_script("button.btn-clear"));
  // The list is freed and the memory handed back in the background.
  gui_test::pump_for(2s);
  const long cleared_kb = resident_kb(static_cast<int>(getpid()));
  std::printf("  memory of the process: %.0f MB at start, %.0f MB with the log, %.0f MB after Clear (%+.0f %% of start; "
              "goal within 10 %%)\n",
              start_kb / 1024.0, loaded_kb / 1024.0, cleared_kb / 1024.0, 100.0 * (cleared_kb - start_kb) / start_kb);
}

}  // namespace
}  // namespace tagwright::bench

// With no argument every part runs; "sample", "log", "key" or "paste" runs one.
int main(int argc, char** argv) {
  std::setvbuf(stdout, nullptr, _IOLBF, 0);
  const std::string only = argc > 1 ? argv[1] : "";
  tagwright::gui_test::ensure_gtk();
  if (only.empty() || only == "sample") tagwright::bench::bench_sample_data();
  if (only.empty() || only == "log") tagwright::bench::bench_big_log(argc > 2 ? std::stoul(argv[2]) : 100'000);
  if (only.empty() || only == "key") tagwright::bench::bench_keystroke();
  if (only.empty() || only == "paste") {
    tagwright::bench::bench_paste(10, 2000);
    tagwright::bench::bench_paste(50, 8000);
  }
  return 0;
}
