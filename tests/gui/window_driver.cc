/*
 * Implements WindowDriver. Every read of the page goes through run, which starts an asynchronous
 * evaluation and pumps the main loop until its callback fires; evaluate turns the outcome into
 * JSON, and count, text, property and click build their scripts on top of it. Input leaves as real
 * X events. screen_point maps page CSS pixels through the view's place in the window, the zoom and
 * the scale factor, and move_to, click_at, drag, wheel, type and key hand the result to xdotool.
 * The clipboard is read with xclip and set through GTK, and snapshot waits for WebKit's
 * asynchronous rendering the same way run waits for a script.
 */
#include "window_driver.h"

#include <cmath>
#include <cstdlib>

#include <gtest/gtest.h>

#include "ui/page_script.h"

namespace tagwright::gui_test {
namespace {

// A selector as a script expression: the same escaping that carries any text into the page.
std::string element_expression(std::string_view selector) {
  return "document.querySelector(" + ui::js_template_literal(selector) + ")";
}

}  // namespace

// The callback captures done and result by reference, so it writes into this frame; the result is
// known only once done is set.
ui::gtk::PageView::ScriptResult WindowDriver::run(std::string_view script) {
  bool done = false;
  ui::gtk::PageView::ScriptResult result;
  page_.evaluate(script, [&](ui::gtk::PageView::ScriptResult r) {
    done = true;
    result = std::move(r);
  });
  if (!pump_until([&] { return done; }, 30s)) {
    // The pending callback refers to this frame; wait it out rather than let it write here later.
    pump_until([&] { return done; }, 600s);
    // A late completion is dropped with ok false, so evaluate reports it as a script that threw
    // this text.
    return {false, "the page did not finish evaluating it"};
  }
  return result;
}

nlohmann::json WindowDriver::evaluate(std::string_view script) {
  const auto result = run(script);
  if (!result.ok) {
    ADD_FAILURE() << "the script threw " << result.text << ": " << script.substr(0, 200);
    return nullptr;
  }
  // With a null callback and exceptions off, text that is not JSON gives a discarded value instead
  // of throwing, and the callers' is_number and is_string checks then reject it.
  return nlohmann::json::parse(result.text, nullptr, false);
}

bool WindowDriver::wait_for(std::string_view condition, std::chrono::milliseconds timeout) {
  // Boolean makes any truthy value come back as true, e.g. a length of 3; a false or throwing
  // script just leads to another try 10 ms later.
  const std::string script = "Boolean(" + std::string(condition) + ")";
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (true) {
    const auto result = run(script);
    if (result.ok && result.text == "true") return true;
    // The deadline is checked after an attempt, so even a zero timeout evaluates the condition
    // once.
    if (std::chrono::steady_clock::now() >= deadline) return false;
    pump_for(10ms);
  }
}

int WindowDriver::count(std::string_view selector) {
  const auto result =
      evaluate("document.querySelectorAll(" + ui::js_template_literal(selector) + ").length");
  // Gives -1 when evaluate gave no number, e.g. after the script threw, which has already failed
  // the test.
  return result.is_number() ? result.get<int>() : -1;
}

std::string WindowDriver::text(std::string_view selector) {
  const auto result = evaluate("(e => e === null ? null : e.textContent)(" + element_expression(selector) + ")");
  if (!result.is_string()) {
    ADD_FAILURE() << "no element matches " << selector;
    return {};
  }
  return result.get<std::string>();
}

nlohmann::json WindowDriver::property(std::string_view selector, std::string_view name) {
  return evaluate("(e => e === null ? null : e[" + ui::js_template_literal(name) + "])(" +
                  element_expression(selector) + ")");
}

// Worked example: window origin (100, 50), view at (0, 40) in the window, zoom 1, scale 2, page
// point (10, 20) gives ((100 + 0 + 10) * 2, (50 + 40 + 20) * 2) = (220, 220).
std::pair<int, int> WindowDriver::screen_point(double page_x, double page_y) {
  GtkWidget* view = page_.widget();
  int window_x = 0;
  int window_y = 0;
  gdk_window_get_origin(gtk_widget_get_window(GTK_WIDGET(window_)), &window_x, &window_y);
  int view_x = 0;
  int view_y = 0;
  gtk_widget_translate_coordinates(view, GTK_WIDGET(window_), 0, 0, &view_x, &view_y);
  const double zoom = webkit_web_view_get_zoom_level(page_.web_view());
  const int scale = gtk_widget_get_scale_factor(view);
  // GTK's coordinates are logical pixels; X's are physical.
  return {static_cast<int>(std::lround((window_x + view_x + page_x * zoom) * scale)),
          static_cast<int>(std::lround((window_y + view_y + page_y * zoom) * scale))};
}

void WindowDriver::click(std::string_view selector, int button) {
  // The element is scrolled into view before it is measured, so the centre taken from the
  // viewport-relative rectangle lies on screen.
  const auto rect = evaluate("(e => { if (e === null) return null; e.scrollIntoView({block: 'nearest'});"
                             " const r = e.getBoundingClientRect();"
                             " return [r.left + r.width / 2, r.top + r.height / 2]; })(" +
                             element_expression(selector) + ")");
  if (!rect.is_array()) {
    ADD_FAILURE() << "nothing to click: no element matches " << selector;
    return;
  }
  const auto [x, y] = screen_point(rect[0].get<double>(), rect[1].get<double>());
  xdotool({"mousemove", std::to_string(x), std::to_string(y), "click", std::to_string(button)});
}

void WindowDriver::move_to(double page_x, double page_y) {
  const auto [x, y] = screen_point(page_x, page_y);
  xdotool({"mousemove", std::to_string(x), std::to_string(y)});
}

void WindowDriver::click_at(double page_x, double page_y) {
  move_to(page_x, page_y);
  xdotool({"click", "1"});
}

void WindowDriver::wheel(int steps) {
  if (steps == 0) return;
  // X buttons 5 and 4 are the wheel's down and up, sent with 15 ms between steps; zero steps sends
  // nothing.
  xdotool({"click", "--repeat", std::to_string(std::abs(steps)), "--delay", "15", steps > 0 ? "5" : "4"});
}

void WindowDriver::drag(double from_x, double from_y, double to_x, double to_y) {
  move_to(from_x, from_y);
  xdotool({"mousedown", "1"});
  constexpr int MOVES = 12;
  // The loop ends at i == MOVES, so the last move lands exactly on the target; each move is
  // followed by 15 ms of pumping so the page sees the steps one by one.
  for (int i = 1; i <= MOVES; ++i) {
    move_to(from_x + (to_x - from_x) * i / MOVES, from_y + (to_y - from_y) * i / MOVES);
    pump_for(std::chrono::milliseconds(15));
  }
  xdotool({"mouseup", "1"});
}

void WindowDriver::type(std::string_view text) {
  // The "--" ends option parsing, so text beginning with a dash is typed rather than read as an
  // option.
  xdotool({"type", "--delay", "5", "--", std::string(text)});
}

void WindowDriver::key(std::string_view keys) {
  xdotool({"key", "--", std::string(keys)});
}

void WindowDriver::xdotool(std::vector<std::string> args) {
  args.insert(args.begin(), "xdotool");
  const auto result = run_command(args);
  // EXPECT rather than ASSERT: a failed call is recorded but the test goes on.
  EXPECT_TRUE(result.finished && result.exit_status == 0) << "xdotool failed: " << result.err;
}

std::string WindowDriver::read_clipboard() {
  const auto result = run_command({"xclip", "-o", "-selection", "clipboard", "-target", "UTF8_STRING"});
  EXPECT_TRUE(result.finished) << "xclip did not finish: " << result.err;
  return result.out;
}

void WindowDriver::set_clipboard(std::string_view text) {
  // The length is passed explicitly because a string_view need not end in a NUL.
  gtk_clipboard_set_text(gtk_clipboard_get(GDK_SELECTION_CLIPBOARD), text.data(), static_cast<gint>(text.size()));
}

bool WindowDriver::snapshot(const std::string& png_path) {
  struct Outcome {
    bool done = false;
    cairo_surface_t* surface = nullptr;
  } outcome;
  webkit_web_view_get_snapshot(
      page_.web_view(), WEBKIT_SNAPSHOT_REGION_VISIBLE, WEBKIT_SNAPSHOT_OPTIONS_NONE, nullptr,
      [](GObject* source, GAsyncResult* result, gpointer data) {
        auto* out = static_cast<Outcome*>(data);
        out->surface = webkit_web_view_get_snapshot_finish(WEBKIT_WEB_VIEW(source), result, nullptr);
        out->done = true;
      },
      &outcome);
  // A null GError is passed, so on failure the only sign is a null surface, which makes this
  // return false.
  pump_until([&] { return outcome.done; }, 600s);
  if (outcome.surface == nullptr) return false;
  const bool written = cairo_surface_write_to_png(outcome.surface, png_path.c_str()) == CAIRO_STATUS_SUCCESS;
  // The surface is released whether or not the PNG was written.
  cairo_surface_destroy(outcome.surface);
  return written;
}

void show_and_wait(GtkWindow* window) {
  gtk_widget_show_all(GTK_WIDGET(window));
  gtk_window_present(window);
  // Waits until the window is mapped, so later geometry queries and X input meet a window that is
  // on the display.
  pump_until([&] { return gtk_widget_get_mapped(GTK_WIDGET(window)); });
}

}  // namespace tagwright::gui_test
