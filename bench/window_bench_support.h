#pragma once

// What the window benchmarks share: figures and how they are printed, a page shown and settled,
// the 1 MB log typed into, and keystrokes pressed through XTest and timed to the page's next frame.

#include <chrono>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "raw_page.h"
#include "ui/component.h"
#include "ui/gtk/host_window.h"
#include "ui/page_message.h"
#include "window_driver.h"

struct _XDisplay;  // Xlib's Display, kept out of the benchmarks' sources

namespace tagwright::bench {

using Clock = std::chrono::steady_clock;

double ms(Clock::duration d);

struct Figures {
  std::vector<double> samples;
  void add(double value) { samples.push_back(value); }
  double median() const;
  double max() const;
};

// Prints figures a line each, the label padded to `label_width` so that the numbers line up.
struct Report {
  int label_width;
  // A goal of 0 means the figure has none of its own (a part of another one).
  void operator()(const char* what, const Figures& figures, double goal) const;
};

// Shows the host's window and waits until the page has painted its first batch and settled.
void show_and_settle(ui::gtk::HostWindow& host);

// A root component in a real window, with the time each batch went out and was painted.
class TimedWindow {
 public:
  // Called with every message the page posts (parsed, or none for what is not a page message).
  using MessageHook = std::function<void(std::string_view json, const std::optional<ui::PageMessage>& message)>;

  explicit TimedWindow(ui::RootComponent root, MessageHook hook = {});

  gui_test::WindowDriver& driver() { return *driver_; }
  ui::gtk::HostWindow& host() { return host_; }
  // How many messages the page has posted.
  std::size_t messages() const { return messages_; }

  // Waits until every batch sent since `before` is painted and the page stays quiet for 80 ms
  // (late batches of the same action, a list learning its viewport, count too). Returns the
  // milliseconds from `start` to the last of those paints and to the first batch leaving C++;
  // -1 for both when nothing was sent.
  std::pair<double, double> answered(std::uint64_t before, Clock::time_point start);
  // Runs `script` in the page (a click or a scroll) and times what answers it, as answered().
  std::pair<double, double> act(const std::string& script);

 private:
  ui::gtk::HostWindow host_;
  std::unique_ptr<gui_test::WindowDriver> driver_;
  std::map<std::uint64_t, Clock::time_point> sent_;
  std::map<std::uint64_t, Clock::time_point> painted_;
  std::size_t messages_ = 0;
};

// The longest gap between two runs of a 10 ms timeout on the main loop: how long the UI thread was
// kept from anything else.
class BlockMeter {
 public:
  BlockMeter();
  ~BlockMeter();
  BlockMeter(const BlockMeter&) = delete;
  BlockMeter& operator=(const BlockMeter&) = delete;
  double longest_ms() const { return longest_; }
  // The longest gap that ended after `from`.
  double longest_since(Clock::time_point from) const;

 private:
  static int tick(void* self_pointer);
  Clock::time_point last_;
  double longest_ = 0;
  std::vector<std::pair<Clock::time_point, double>> gaps_;
  unsigned source_;
};

// Resident memory of a process in kB, from /proc (0 once it is gone).
long resident_kb(int pid);
// The same for `root` and every process below it (WebKit's web and network processes); when
// `names` is given, each process's name and megabytes are added to it.
long family_resident_kb(int root, std::vector<std::string>* names = nullptr);
// The processes below `root` (children, theirs, ...).
std::vector<int> descendants(int root);

// About 1 MB of FIX 4.4, one NewOrderSingle a line.
const std::string& megabyte_log();

// The keyboard of the X display, driven through XTest.
class Keyboard {
 public:
  Keyboard();
  ~Keyboard();
  Keyboard(const Keyboard&) = delete;
  Keyboard& operator=(const Keyboard&) = delete;

  // Presses and releases "a", as the keyboard would.
  void press_key() const;
  // Presses ctrl+v, as the keyboard would.
  void press_paste() const;

 private:
  _XDisplay* display_;
};

// Clicks the textarea `selector` and puts the caret at its end; from then on, after each input
// event, once the page has run its next frame, the page posts a probe message: what the keystroke
// costs WebKit itself.
void prepare_typing(gui_test::WindowDriver& driver, const std::string& selector);

// Presses `keys` keys into the textarea `selector` of a page with nothing behind it, each timed
// from the press to the page's probe.
Figures time_bare_keys(gui_test::RawPage& page, const std::string& selector, const Keyboard& keyboard, int keys);

}  // namespace tagwright::bench
