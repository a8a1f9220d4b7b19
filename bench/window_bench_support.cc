/*
 * Supports window benchmarks by timing a root component's batches from leaving C++ to being
 * painted, timing synthetic XTest keystrokes until the page posts a probe, measuring main-loop
 * stalls with a 10 ms GLib timeout, and summing resident memory over a process tree from /proc.
 * TimedWindow's observer callbacks fill the sent_ and painted_ maps, keyed by batch seq, and
 * answered() reads them back to get its two durations. Figures collects the samples and Report
 * prints them one line each.
 */
#include "window_bench_support.h"

#include <X11/Xlib.h>
#include <X11/extensions/XTest.h>
#include <X11/keysym.h>

#include <algorithm>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <sstream>

#include "main_loop.h"
#include "ui/page_script.h"
#include "ui/protocol.h"

namespace tagwright::bench {

using gui_test::pump_until;
using namespace std::chrono_literals;

double ms(Clock::duration d) { return std::chrono::duration<double, std::milli>(d).count(); }

double Figures::median() const {
  auto sorted = samples;
  std::sort(sorted.begin(), sorted.end());
  // For an even count this takes the upper middle, so {1, 2, 3, 4} gives sorted[2] = 3; an empty
  // set gives 0.
  return sorted.empty() ? 0.0 : sorted[sorted.size() / 2];
}

double Figures::max() const { return samples.empty() ? 0.0 : *std::max_element(samples.begin(), samples.end()); }

void Report::operator()(const char* what, const Figures& figures, double goal) const {
  std::printf("  %-*s median %7.1f ms  max %7.1f ms  (n=%zu", label_width, what, figures.median(), figures.max(),
              figures.samples.size());
  if (goal > 0) std::printf(", goal <= %.0f ms", goal);
  std::printf(")\n");
}

void show_and_settle(ui::gtk::HostWindow& host) {
  gui_test::show_and_wait(host.window());
  // Requiring seq >= 1 means the first batch has gone out before settled() is trusted; the wait
  // gives up after 60 s.
  pump_until([&] { return host.last_sent_seq() >= 1 && host.settled(); }, 60s);
}

TimedWindow::TimedWindow(ui::RootComponent root, MessageHook hook) : host_({"Tagwright", {1280.0, 900.0}}, std::move(root)) {
  // The observer is installed before the window is shown, so the first batch's send and paint
  // times are recorded too.
  host_.set_observer({
      .batch_sent = [this](const ui::EditBatch& batch) { sent_[batch.seq] = Clock::now(); },
      .message =
          [this, hook = std::move(hook)](std::string_view json) {
            ++messages_;
            const auto message = ui::parse_page_message(json);
            // A message that fails to parse or is not Painted records no time, but the hook still
            // receives it, with an empty optional when parsing failed.
            if (const auto* painted = message ? std::get_if<ui::page_message::Painted>(&*message) : nullptr) {
              painted_[painted->seq] = Clock::now();
            }
            if (hook) hook(json, message);
          },
  });
  show_and_settle(host_);
  driver_ = std::make_unique<gui_test::WindowDriver>(host_.window(), host_.page());
}

std::pair<double, double> TimedWindow::answered(std::uint64_t before, Clock::time_point start) {
  pump_until([&] { return host_.settled(); }, 60s);
  std::uint64_t seen = 0;
  // Each pass notes the newest seq, then waits up to 80 ms for a newer one and settles again; the
  // loop ends only after 80 ms with no new batch, so follow-up batches of the same action are
  // counted.
  do {
    seen = host_.last_sent_seq();
    pump_until([&] { return host_.last_sent_seq() != seen; }, 80ms);
    pump_until([&] { return host_.settled(); }, 60s);
  } while (host_.last_sent_seq() != seen);
  if (seen <= before) return {-1.0, -1.0};
  // For example, with before = 4 and batches 5 and 6 sent, this gives the time to the paint of 6
  // and the time to the send of 5.
  return {ms(painted_[seen] - start), ms(sent_[before + 1] - start)};
}

std::pair<double, double> TimedWindow::act(const std::string& script) {
  // The seq and the clock are read before the script runs, so any batch it causes has a seq above
  // `before`.
  const auto before = host_.last_sent_seq();
  const auto start = Clock::now();
  host_.page().run_script(script);
  return answered(before, start);
}

const std::string& megabyte_log() {
  static const std::string text = [] {
    const std::string line = "8=FIX.4.4|9=148|35=D|34=1080|49=TESTBUY1|52=20180920-18:14:19.508|56=TESTSELL1|"
                             "11=636730640278898634|15=USD|21=2|38=7000|40=1|54=1|55=MSFT|60=20180920-18:14:19.492|10=092|\n";
    std::string log;
    while (log.size() + line.size() <= 1'000'000) log += line;
    return log;
  }();
  return text;
}

Keyboard::Keyboard() : display_(XOpenDisplay(nullptr)) {}

Keyboard::~Keyboard() { XCloseDisplay(display_); }

void Keyboard::press_key() const {
  const KeyCode code = XKeysymToKeycode(display_, XK_a);
  XTestFakeKeyEvent(display_, code, True, CurrentTime);
  XTestFakeKeyEvent(display_, code, False, CurrentTime);
  // Xlib buffers requests, so without the flush the fake events could wait in the buffer.
  XFlush(display_);
}

void Keyboard::press_paste() const {
  const KeyCode control = XKeysymToKeycode(display_, XK_Control_L);
  const KeyCode v = XKeysymToKeycode(display_, XK_v);
  // Control goes down before v and comes up after it, so the application sees v pressed while
  // control is held.
  XTestFakeKeyEvent(display_, control, True, CurrentTime);
  XTestFakeKeyEvent(display_, v, True, CurrentTime);
  XTestFakeKeyEvent(display_, v, False, CurrentTime);
  XTestFakeKeyEvent(display_, control, False, CurrentTime);
  XFlush(display_);
}

void prepare_typing(gui_test::WindowDriver& driver, const std::string& selector) {
  const std::string element = "document.querySelector(" + ui::js_template_literal(selector) + ")";
  driver.click(selector);
  // The caret goes to the end so that typed characters append to the text.
  driver.evaluate("{ const t = " + element + "; t.focus();"
                  " t.setSelectionRange(t.value.length, t.value.length); } null");
  // The listener is registered in the capture phase; the probe goes out after the next animation
  // frame plus a zero-delay timeout, so its arrival marks a frame already produced.
  driver.evaluate(
      "document.addEventListener('input', () => requestAnimationFrame(() => setTimeout(() =>"
      " window.webkit.messageHandlers.tagwright.postMessage(JSON.stringify({type: 'probe'})), 0)), true); null");
}

Figures time_bare_keys(gui_test::RawPage& page, const std::string& selector, const Keyboard& keyboard, int keys) {
  prepare_typing(page.driver(), selector);
  Figures figures;
  for (int k = 0; k < keys; ++k) {
    const auto probes_before = page.messages_of("probe").size();
    const auto start = Clock::now();
    keyboard.press_key();
    pump_until([&] { return page.messages_of("probe").size() > probes_before; }, 60s);
    figures.add(ms(Clock::now() - start));
    // The pause lets each keystroke's after-effects drain before the next press is timed.
    gui_test::pump_for(50ms);
  }
  return figures;
}

// A tick well past 10 ms means the main loop was busy; a 250 ms stall shows up as a gap of about
// 250.
BlockMeter::BlockMeter() : last_(Clock::now()), source_(g_timeout_add(10, tick, this)) {}

// Removing the source keeps tick from being called with a pointer to a destroyed meter.
BlockMeter::~BlockMeter() { g_source_remove(source_); }

double BlockMeter::longest_since(Clock::time_point from) const {
  double longest = 0;
  for (const auto& [end, gap] : gaps_) {
    // A gap counts if it ended after `from`, even when it began earlier.
    if (end > from) longest = std::max(longest, gap);
  }
  return longest;
}

int BlockMeter::tick(void* self_pointer) {
  auto* self = static_cast<BlockMeter*>(self_pointer);
  const auto now = Clock::now();
  self->longest_ = std::max(self->longest_, ms(now - self->last_));
  self->gaps_.push_back({now, ms(now - self->last_)});
  self->last_ = now;
  return G_SOURCE_CONTINUE;
}

long resident_kb(int pid) {
  std::ifstream status("/proc/" + std::to_string(pid) + "/status");
  std::string line;
  while (std::getline(status, line)) {
    // This is a prefix test; stol skips the padding and stops at " kB", so "VmRSS:   123456 kB"
    // gives 123456.
    if (line.rfind("VmRSS:", 0) == 0) return std::stol(line.substr(6));
  }
  return 0;
}

std::vector<int> descendants(int root) {
  std::map<int, std::vector<int>> children;
  for (const auto& entry : std::filesystem::directory_iterator("/proc")) {
    const std::string name = entry.path().filename();
    if (name.find_first_not_of("0123456789") != std::string::npos) continue;
    std::ifstream stat(entry.path() / "stat");
    std::string text;
    try {
      text.assign(std::istreambuf_iterator<char>(stat), std::istreambuf_iterator<char>());
    } catch (const std::ios_base::failure&) {
      continue;  // the process ended while it was read (the machine runs others' processes too)
    }
    // The command name in parentheses may hold spaces or ')', so the last ')' is used; state and
    // parent pid follow it, e.g. "42 (a b) S 1 ..." gives parent 1.
    const auto close = text.rfind(')');
    if (close == std::string::npos) continue;
    std::istringstream rest(text.substr(close + 2));
    char state = 0;
    int parent = 0;
    rest >> state >> parent;
    children[parent].push_back(std::stoi(name));
  }
  std::vector<int> found;
  // Walked as a stack; `root` itself is not among the results.
  std::vector<int> queue = children[root];
  while (!queue.empty()) {
    const int pid = queue.back();
    queue.pop_back();
    found.push_back(pid);
    for (int child : children[pid]) queue.push_back(child);
  }
  return found;
}

long family_resident_kb(int root, std::vector<std::string>* names) {
  std::vector<int> family = descendants(root);
  family.insert(family.begin(), root);
  long total = 0;
  for (const int pid : family) {
    const long kb = resident_kb(pid);
    total += kb;
    if (names == nullptr) continue;
    std::ifstream comm("/proc/" + std::to_string(pid) + "/comm");
    std::string command;
    std::getline(comm, command);
    // Megabytes are truncated, so 2047 kB shows as 1 MB.
    names->push_back(command + " " + std::to_string(kb / 1024) + " MB");
  }
  return total;
}

}  // namespace tagwright::bench
