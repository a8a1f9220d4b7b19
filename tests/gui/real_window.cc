/*
 * Runs a root component in the program's own host window and adds waits on top of WindowDriver.
 * Construction opens the host, then drives the window until the runtime exists and the first batch
 * has painted, then settles. The text and count waits poll a page expression and settle
 * afterwards, so the next step starts from a quiet window.
 */
#include "real_window.h"

#include <gtest/gtest.h>

#include "ui/page_script.h"
#include "ui/utf16_splice.h"

namespace tagwright::gui_test {
namespace {

std::unique_ptr<ui::gtk::HostWindow> open_host(ui::RootComponent root, const ui::WindowDescription& description) {
  // GTK must be ready before the HostWindow is built, and this runs in the base initializer, ahead
  // of WindowDriver.
  ensure_gtk();
  return std::make_unique<ui::gtk::HostWindow>(description, std::move(root));
}

}  // namespace

RealWindow::RealWindow(ui::RootComponent root, const ui::WindowDescription& description)
    : detail::HostHolder{open_host(std::move(root), description)},
      WindowDriver(host_window->window(), host_window->page()) {
  show_and_wait(host_window->window());
  EXPECT_TRUE(pump_until([&] { return host_window->runtime() != nullptr && host_window->last_painted_seq() >= 1; }))
      << "the window never painted its first frame";
  EXPECT_TRUE(settle());
}

RealWindow::~RealWindow() {
  host_window.reset();
  pump_for(std::chrono::milliseconds(20));
}

bool RealWindow::settle(std::chrono::milliseconds timeout) {
  return pump_until([&] { return host_window->settled(); }, timeout);
}

bool RealWindow::wait_for_text(std::string_view selector, std::string_view expected,
                               std::chrono::milliseconds timeout) {
  // The null test makes a missing element read as false instead of throwing on textContent.
  const std::string condition = "(e => e !== null && e.textContent === " + ui::js_template_literal(expected) +
                                ")(document.querySelector(" + ui::js_template_literal(selector) + "))";
  const bool found = wait_for(condition, timeout);
  if (found) settle();
  return found;
}

bool RealWindow::wait_for_count(std::string_view selector, int expected, std::chrono::milliseconds timeout) {
  const bool found = wait_for("document.querySelectorAll(" + ui::js_template_literal(selector) +
                                  ").length === " + std::to_string(expected),
                              timeout);
  // This settles even when the count was never reached, unlike wait_for_text.
  settle();
  return found;
}

bool RealWindow::paste_into_input(std::string_view text, std::chrono::milliseconds timeout) {
  set_clipboard(text);
  click("textarea.fix-input");
  // The wait below compares against the UTF-16 length, so "é", two bytes here, counts as 1.
  key("ctrl+v");
  // The page counts UTF-16 code units.
  return wait_for("document.querySelector('textarea.fix-input').value.length === " +
                      std::to_string(ui::utf16_length(text)),
                  timeout);
}

}  // namespace tagwright::gui_test
