/*
 * Hosts the page in a GTK window with no C++ runtime and collects every message the page posts as
 * parsed JSON. Each batch goes out with a rising sequence number, and apply blocks until a painted
 * message carrying that number arrives. The waits poll the collected list while pumping the main
 * loop.
 */
#include "raw_page.h"

#include <gtest/gtest.h>

#include "ui/gtk/native_window.h"
#include "ui/page_script.h"

namespace tagwright::gui_test {

RawPage::RawPage(const ui::WindowDescription& description) {
  ensure_gtk();
  page_ = std::make_unique<ui::gtk::PageView>([this](std::string_view json) {
    // Parsing with exceptions off stores a discarded value for malformed text instead of throwing
    // out of the callback.
    messages_.push_back(nlohmann::json::parse(json, nullptr, false));
  });
  window_ = ui::gtk::create_native_window(description, page_->widget());
  driver_ = std::make_unique<WindowDriver>(window_, *page_);
  show_and_wait(window_);
  EXPECT_TRUE(wait_message("ready")) << "the page runtime never said it was ready";
}

RawPage::~RawPage() {
  // The driver was built over the window and the page, so it is dropped before either of them
  // goes.
  driver_.reset();
  gtk_widget_destroy(GTK_WIDGET(window_));
  page_.reset();
  pump_for(std::chrono::milliseconds(20));
}

void RawPage::apply(const nlohmann::json& ops) {
  const long long seq = ++seq_;
  const nlohmann::json batch = {{"seq", seq}, {"ops", ops}};
  page_->run_script(ui::apply_batch_script(batch.dump()));
  const bool painted = pump_until([&] {
    for (const auto& message : messages_) {
      // Sequences start at 1, so the fallback 0 never matches a sent batch.
      if (message.value("type", "") == "painted" && message.value("seq", 0LL) == seq) return true;
    }
    return false;
  });
  EXPECT_TRUE(painted) << "batch " << seq << " was never reported painted";
}

std::vector<nlohmann::json> RawPage::messages_of(const std::string& type) const {
  std::vector<nlohmann::json> found;
  for (const auto& message : messages_) {
    // Copies in arrival order. wait_message counts messages already here, so clear_messages is
    // needed before waiting for a second message of the same type.
    if (message.value("type", "") == type) found.push_back(message);
  }
  return found;
}

bool RawPage::wait_message(const std::string& type, std::chrono::milliseconds timeout) {
  return pump_until([&] { return !messages_of(type).empty(); }, timeout);
}

}  // namespace tagwright::gui_test
