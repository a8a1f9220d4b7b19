// Window benchmarks: the real WebKit page under Xvfb, measured from the moment the program acts
// to the page's "painted" acknowledgement of the batch that answers it.
//
//   xvfb-run -a -s "-screen 0 1920x1200x24" build/bench/window_bench
//
// 1. A list of 100,000 rows of six short cells (the timeline's shape), windowed: first paint,
//    a scroll to the middle, one row's class changed.
// 2. A keystroke in a textarea holding 1 MB: controlled (input event -> C++ -> render -> page)
//    against a bare textarea nobody listens to.

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <map>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "main_loop.h"
#include "raw_page.h"
#include "ui/gtk/host_window.h"
#include "ui/protocol.h"
#include "ui/ui.h"
#include "window_bench_support.h"
#include "window_driver.h"

namespace tagwright::bench {
namespace {

using gui_test::pump_until;
using namespace std::chrono_literals;
using ui::el;

constexpr Report report{58};

// When each batch went to the page and when the page said it painted it.
struct Stamps {
  std::map<std::uint64_t, Clock::time_point> sent;
  std::map<std::uint64_t, Clock::time_point> painted;
  std::map<std::uint64_t, std::size_t> ops;
  std::vector<Clock::time_point> probes;
  // How many times a controlled input's value was sent to the page.
  std::size_t values_sent = 0;
  // The last event message (scroll, input, click) from the page.
  Clock::time_point event;

  void watch(ui::gtk::HostWindow& host) {
    host.set_observer({
        .batch_sent =
            [this](const ui::EditBatch& batch) {
              sent[batch.seq] = Clock::now();
              ops[batch.seq] = batch.ops.size();
              for (const auto& op : batch.ops) values_sent += std::holds_alternative<ui::edit::SetValue>(op);
            },
        .message =
            [this](std::string_view json) {
              const auto now = Clock::now();
              // An input message holds the whole 1 MB value: note it without parsing it again,
              // which would time this benchmark rather than the program.
              if (json.starts_with(R"({"type":"input")")) {
                event = now;
                return;
              }
              if (const auto message = ui::parse_page_message(json)) {
                if (const auto* done = std::get_if<ui::page_message::Painted>(&*message)) painted[done->seq] = now;
                if (std::holds_alternative<ui::page_message::Scroll>(*message)) event = now;
              } else if (json.find("\"probe\"") != std::string_view::npos) {
                probes.push_back(now);
              }
            },
    });
  }
};

// Waits until the host has sent a batch after `seq_before` and the page has caught up; returns
// when the last of those batches was painted.
Clock::time_point wait_answered(ui::gtk::HostWindow& host, Stamps& stamps, std::uint64_t seq_before) {
  const bool answered =
      pump_until([&] { return host.last_sent_seq() > seq_before && host.settled(); }, 60s);
  if (!answered) {
    std::fprintf(stderr, "window_bench: the page did not answer in time\n");
    return Clock::now();
  }
  return stamps.painted[host.last_sent_seq()];
}

// ---- 1. The long list ----------------------------------------------------------------------

constexpr std::size_t ROWS = 100'000;
ui::Signal<std::size_t> g_selected;

constexpr char LIST_STYLE[] =
    "body { margin: 0; font: 13px sans-serif; }"
    ".list { height: 900px; overflow-y: auto; }"
    ".row { display: grid; grid-template-columns: 110px 90px 90px 130px 120px 1fr; height: 24px; }"
    ".row.selected { background: rgb(40, 60, 90); }";

ui::Node list_row(std::size_t i, std::size_t selected) {
  char order[32];
  std::snprintf(order, sizeof order, "ORD%08zu", i);
  return el("div")
      .cls(i == selected ? "row selected" : "row")
      .children(el("span").text("12:34:56.789"), el("span").text("SENDER"), el("span").text("TARGET"),
                el("span").children(el("span").cls("badge badge-blue").text("NewOrderSingle")),
                el("span").text(order), el("span").text("BUY 100 AAPL"));
}

ui::Node render_list(const ui::NoProps&) {
  g_selected = ui::use_signal(ROWS);  // nothing selected
  const std::size_t selected = g_selected.get();
  return el("div").children(
      el("style").text(LIST_STYLE),
      el("div").cls("list").windowed_rows(ROWS, [selected](std::size_t i) { return list_row(i, selected); }));
}

constexpr ui::Component<ui::NoProps> list_root{"Tagwright::bench::list", render_list};

void bench_list() {
  std::printf("A list of %zu rows of six short cells, windowed\n", ROWS);
  Stamps stamps;
  const auto opened = Clock::now();
  ui::gtk::HostWindow host({"window_bench", {1280.0, 900.0}}, list_root);
  stamps.watch(host);
  show_and_settle(host);
  gui_test::WindowDriver driver(host.window(), host.page());

  Figures first_paint;
  first_paint.add(ms(stamps.painted[1] - stamps.sent[1]));
  report("first batch sent -> painted", first_paint, 300);
  std::printf("  (first batch: %zu edits; window opened -> list settled at its real viewport: %.1f ms)\n",
              stamps.ops[1], ms(stamps.painted[host.last_sent_seq()] - opened));

  Figures scroll;
  Figures scroll_reported;
  Figures scroll_rendered;
  Figures scroll_applied;
  Figures scroll_edits;
  // Each far enough from the one before that the window has to move.
  const double row_positions[] = {0.5, 0.25, 0.75, 0.5, 0.9, 0.1, 0.6, 0.4, 0.55, 0.45,
                                  0.5, 0.3,  0.7,  0.2, 0.8, 0.5, 0.35, 0.65, 0.45, 0.5};
  for (const double fraction : row_positions) {
    const auto before = host.last_sent_seq();
    const auto start = Clock::now();
    host.page().run_script("document.querySelector('.list').scrollTop = " + std::to_string(fraction) +
                           " * document.querySelector('.list').scrollHeight;");
    const auto painted = wait_answered(host, stamps, before);
    scroll.add(ms(painted - start));
    scroll_reported.add(ms(stamps.event - start));
    scroll_rendered.add(ms(stamps.sent[host.last_sent_seq()] - stamps.event));
    scroll_applied.add(ms(painted - stamps.sent[host.last_sent_seq()]));
    scroll_edits.add(static_cast<double>(stamps.ops[host.last_sent_seq()]));
    gui_test::pump_for(20ms);
  }
  report("scroll to the middle -> rows painted", scroll, 50);
  report("  of which: scrolled -> the page reports the viewport", scroll_reported, 0);
  report("  of which: report -> C++ renders and sends the batch", scroll_rendered, 0);
  report("  of which: batch sent -> page applied and painted", scroll_applied, 0);
  std::printf("  (edits in the batch answering a scroll: median %.0f, max %.0f)\n", scroll_edits.median(),
              scroll_edits.max());
  const std::size_t middle = ROWS / 2;
  char middle_order[32];
  std::snprintf(middle_order, sizeof middle_order, "ORD%08zu", middle);
  const bool middle_shown = driver.evaluate(std::string("[...document.querySelectorAll('.row')].some(r => "
                                                        "r.textContent.includes('") +
                                            middle_order + "'))") == true;
  std::printf("  (after the last scroll the middle row %s is in the page: %s; rows in the page: %d)\n", middle_order,
              middle_shown ? "yes" : "NO", driver.count(".row"));

  Figures select;
  Figures select_rendered;
  for (std::size_t k = 0; k < 20; ++k) {
    const auto before = host.last_sent_seq();
    const auto start = Clock::now();
    g_selected.set(middle + k % 5);
    select.add(ms(wait_answered(host, stamps, before) - start));
    select_rendered.add(ms(stamps.sent[host.last_sent_seq()] - start));
    gui_test::pump_for(20ms);
  }
  report("one row's class changed -> painted", select, 50);
  report("  of which: C++ renders and sends the batch", select_rendered, 0);
  std::printf("  (rows with the selected class now: %d)\n", driver.count(".row.selected"));
}

// ---- 2. A keystroke with 1 MB in a textarea ------------------------------------------------

// Whether the editor also shows a text derived from the value, so that each keystroke changes the
// page through a batch; without it, the value the page reported is all that changed. The text is
// a block of its own: on the textarea's line, each change would lay that line, and the 1 MB
// textarea on it, out again (~8 ms more per key here).
bool g_show_length = true;

ui::Node render_editor(const ui::NoProps&) {
  const auto text = ui::use_signal(megabyte_log());
  return el("div").children(
      el("style").text("textarea { width: 1000px; height: 600px; }"),
      el("textarea").cls("editor").value(text.get()).on_input([text](const std::string& v) { text.set(v); }),
      g_show_length ? ui::Node(el("div").cls("length").text(std::to_string(text.get().size())))
                    : ui::Node(ui::Fragment{}));
}

constexpr ui::Component<ui::NoProps> editor_root{"Tagwright::bench::editor", render_editor};

void bench_keystroke() {
  std::printf("A keystroke in a textarea holding 1 MB\n");
  const Keyboard keyboard;
  constexpr int KEYS = 25;

  Figures bare;
  {
    gui_test::RawPage page({"window_bench bare", {1280.0, 900.0}});
    page.apply(nlohmann::json::array({
        nlohmann::json::array({"element", 1, "style"}),
        nlohmann::json::array({"text", 2, "textarea { width: 1000px; height: 600px; }"}),
        nlohmann::json::array({"insert", 1, 2, nullptr}), nlohmann::json::array({"insert", 0, 1, nullptr}),
        nlohmann::json::array({"element", 3, "textarea"}),
        nlohmann::json::array({"set_prop", 3, "value", megabyte_log()}),
        nlohmann::json::array({"insert", 0, 3, nullptr}),
    }));
    bare = time_bare_keys(page, "textarea", keyboard, KEYS);
  }
  report("bare textarea: key -> page's next frame", bare, 0);

  for (const bool show_length : {false, true}) {
    g_show_length = show_length;
    std::printf(show_length ? "  controlled, with a text showing the value's length (a batch per key):\n"
                            : "  controlled, the textarea alone (the page already holds what C++ renders):\n");
    Figures webkit_only;
    Figures round_trip;
    Figures reported;
    Figures rendered;
    Figures applied;
    Stamps stamps;
    ui::gtk::HostWindow host({"window_bench controlled", {1280.0, 900.0}}, editor_root);
    stamps.watch(host);
    show_and_settle(host);
    gui_test::WindowDriver driver(host.window(), host.page());
    prepare_typing(driver, "textarea");
    for (int k = 0; k < KEYS; ++k) {
      const auto before = host.last_sent_seq();
      const auto probes_before = stamps.probes.size();
      const auto start = Clock::now();
      stamps.event = {};
      keyboard.press_key();
      Clock::time_point done;
      if (show_length) {
        done = wait_answered(host, stamps, before);
        rendered.add(ms(stamps.sent[host.last_sent_seq()] - stamps.event));
        applied.add(ms(done - stamps.sent[host.last_sent_seq()]));
      } else {
        pump_until([&] { return stamps.event != Clock::time_point{} && host.settled(); }, 60s);
        rendered.add(ms(Clock::now() - stamps.event));
      }
      pump_until([&] { return stamps.probes.size() > probes_before; }, 60s);
      if (!show_length) done = std::max(Clock::now(), stamps.probes.back());
      webkit_only.add(ms(stamps.probes.back() - start));
      round_trip.add(ms(done - start));
      reported.add(ms(stamps.event - start));
      gui_test::pump_for(50ms);
    }
    std::printf("    (values sent back to the textarea while typing: %zu; it holds %s characters)\n",
                stamps.values_sent - 1, driver.evaluate("document.querySelector('textarea').value.length").dump().c_str());
    report("  key -> the page's own next frame", webkit_only, 0);
    report(show_length ? "  key -> C++ -> render -> batch painted" : "  key -> C++ has rendered and the page its frame",
           round_trip, 0);
    report("    of which: key -> the input event's value reaches C++", reported, 0);
    report(show_length ? "    of which: C++ handles it, renders and sends the batch" : "    of which: C++ handles it and renders",
           rendered, 0);
    if (show_length) report("    of which: batch sent -> page applied and painted", applied, 0);
    std::printf("    added by the round trip over the bare textarea: %.1f ms (median; goal <= 20 ms)\n",
                round_trip.median() - bare.median());
  }
}

}  // namespace
}  // namespace tagwright::bench

int main() {
  tagwright::gui_test::ensure_gtk();
  tagwright::bench::bench_list();
  tagwright::bench::bench_keystroke();
  return 0;
}
