#pragma once

// Drives a real window the way a user would, and reads the page back: clicks and typing are real
// X input events (xdotool), the DOM is read by evaluating script in the page, the clipboard is
// read with xclip, and a snapshot is the web view's own rendering as PNG.

#include <chrono>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include <gtk/gtk.h>
#include <nlohmann/json.hpp>

#include "main_loop.h"
#include "ui/gtk/page_view.h"

namespace tagwright::gui_test {

class WindowDriver {
 public:
  WindowDriver(GtkWindow* window, ui::gtk::PageView& page) : window_(window), page_(page) {}
  WindowDriver(const WindowDriver&) = delete;
  WindowDriver& operator=(const WindowDriver&) = delete;

  // The completion value of `script` in the page, as JSON (null for undefined). A script that
  // throws fails the test and gives null.
  nlohmann::json evaluate(std::string_view script);

  // Evaluates `condition` (a script giving a boolean) until it holds or `timeout` passes. A
  // script that throws counts as not holding yet (the page may be loading).
  bool wait_for(std::string_view condition, std::chrono::milliseconds timeout = 10s);

  // The number of elements matching a CSS selector, and the text content of the first one
  // (empty, and a test failure, when there is none).
  int count(std::string_view selector);
  std::string text(std::string_view selector);
  // An element's property (e.g. "value", "checked", "className"), as JSON.
  nlohmann::json property(std::string_view selector, std::string_view name);

  // Moves the real pointer to the middle of the first element matching `selector` (scrolled into
  // view) and presses and releases a button there: 1 the left, 3 the right.
  void click(std::string_view selector, int button = 1);
  // The pointer at a point of the page (CSS pixels from the viewport's corner); a left click
  // there; wheel steps where the pointer is (positive: down); a drag with the left button held
  // from one point to another, in small moves as a hand makes them.
  void move_to(double page_x, double page_y);
  void click_at(double page_x, double page_y);
  void wheel(int steps);
  void drag(double from_x, double from_y, double to_x, double to_y);
  // Types `text` into whatever has the keyboard focus; click an element first to focus it.
  void type(std::string_view text);
  // Presses a key combination in xdotool's spelling, e.g. "ctrl+v", "Return".
  void key(std::string_view keys);

  // The X clipboard's text, as another program pasting it would get it.
  std::string read_clipboard();
  // Puts `text` on the X clipboard, owned by this process.
  void set_clipboard(std::string_view text);

  // Writes what the web view shows to a PNG file. Returns false when it could not.
  bool snapshot(const std::string& png_path);

  // Where a point of the page (CSS pixels from the viewport's corner) is on the X screen.
  std::pair<int, int> screen_point(double page_x, double page_y);

  GtkWindow* window() const { return window_; }
  ui::gtk::PageView& page() const { return page_; }

 private:
  // The script's outcome, without judging it.
  ui::gtk::PageView::ScriptResult run(std::string_view script);
  void xdotool(std::vector<std::string> args);

  GtkWindow* window_;
  ui::gtk::PageView& page_;
};

// Shows `window` and waits until it is mapped on the display.
void show_and_wait(GtkWindow* window);

}  // namespace tagwright::gui_test
