#pragma once

// The application's page in a real window with no C++ runtime behind it: tests hand it edit
// batches written by hand and read every message the page posts. This is how the page runtime
// is tested on its own.

#include <memory>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "ui/gtk/page_view.h"
#include "ui/launch_configuration.h"
#include "window_driver.h"

namespace tagwright::gui_test {

class RawPage {
 public:
  // Opens the window and waits for the page runtime's "ready".
  explicit RawPage(const ui::WindowDescription& description = {"Tagwright page test", {640.0, 480.0}});
  ~RawPage();

  // Sends one batch of ops ({"seq": next, "ops": ops}) and waits until the page reports it painted.
  void apply(const nlohmann::json& ops);

  // Messages the page posted, in order, parsed.
  const std::vector<nlohmann::json>& messages() const { return messages_; }
  // The messages of one type.
  std::vector<nlohmann::json> messages_of(const std::string& type) const;
  void clear_messages() { messages_.clear(); }
  // Waits until a message of `type` has arrived (counting those already there).
  bool wait_message(const std::string& type, std::chrono::milliseconds timeout = 10s);

  WindowDriver& driver() { return *driver_; }
  ui::gtk::PageView& page() { return *page_; }

 private:
  std::unique_ptr<ui::gtk::PageView> page_;
  GtkWindow* window_ = nullptr;
  std::unique_ptr<WindowDriver> driver_;
  std::vector<nlohmann::json> messages_;
  long long seq_ = 0;
};

}  // namespace tagwright::gui_test
