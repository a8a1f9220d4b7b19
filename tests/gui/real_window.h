#pragma once

// A root component running in the real application window, for tests: the same host the program
// uses, driven through WindowDriver with real X input, and settled between steps.
//
//   RealWindow window(demo);               // opens, mounts, waits for the first paint
//   window.click("button.add");            // a real click
//   ASSERT_TRUE(window.wait_for_text("span.count", "1"));
//   EXPECT_EQ(window.read_clipboard(), "...");

#include <chrono>
#include <memory>
#include <string>
#include <string_view>

#include "ui/component.h"
#include "ui/gtk/host_window.h"
#include "ui/launch_configuration.h"
#include "window_driver.h"

namespace tagwright::gui_test {

namespace detail {
// Holds the host so that it exists before the WindowDriver base that drives it is built.
struct HostHolder {
  std::unique_ptr<ui::gtk::HostWindow> host_window;
};
}  // namespace detail

class RealWindow : private detail::HostHolder, public WindowDriver {
 public:
  // Opens the window and waits until the root's first render has been painted.
  explicit RealWindow(ui::RootComponent root,
                      const ui::WindowDescription& description = {"Tagwright test", {800.0, 600.0}});
  ~RealWindow();

  // Waits until no frame is pending and the page has painted every batch sent.
  bool settle(std::chrono::milliseconds timeout = 10s);
  // Waits until the first element matching `selector` has exactly this text content.
  bool wait_for_text(std::string_view selector, std::string_view expected,
                     std::chrono::milliseconds timeout = 10s);

  // Waits until exactly `expected` elements match `selector`, then settles.
  bool wait_for_count(std::string_view selector, int expected, std::chrono::milliseconds timeout = 10s);
  // Pastes `text` into the application's text input as a user would (the clipboard, a click,
  // Ctrl+V) and waits until the input holds all of it.
  bool paste_into_input(std::string_view text, std::chrono::milliseconds timeout = 10s);

  ui::gtk::HostWindow& host() { return *host_window; }
};

}  // namespace tagwright::gui_test
