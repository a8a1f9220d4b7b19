/*
 * Lays out the stylesheet, a root and the timeline and detail panels around a log list that a test
 * fills through panel_messages instead of the text input. Each render creates the list, selection
 * and filter signals and points the shared accessor at the list. The detail's message is derived
 * from the list and the selected index.
 */
#include "panels_root.h"

#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "app/app_state.h"
#include "app/stylesheet.h"
#include "components/detail/detail_panel.h"
#include "components/timeline/timeline_panel.h"

namespace tagwright::gui_test {

ui::Signal<logstore::LogRows>& panel_messages() {
  // A function-local static gives one binding per process, so only the most recently rendered
  // panels are reachable through it.
  static ui::Signal<logstore::LogRows> messages;
  return messages;
}

ui::Node render_panels(const ui::NoProps&) {
  auto& messages = panel_messages();
  messages = ui::use_signal(logstore::LogRows());
  const auto selected_index = ui::use_signal(std::optional<std::size_t>());
  const auto skip_heartbeats = ui::use_signal(false);
  const auto skip_common_fields = ui::use_signal(false);
  std::shared_ptr<const parser::FixMessage> selected = app::selected_message(messages.get(), selected_index.get());
  return ui::fragment(
      app::stylesheet_element(),
      ui::el("div").cls("root").child(ui::el("div").cls("panels").children(
          components::timeline::timeline_panel(
              {.messages = messages, .selected_index = selected_index, .skip_heartbeats = skip_heartbeats}),
          components::detail::detail_panel({.message = std::move(selected), .skip_common_fields = skip_common_fields}))));
}

}  // namespace tagwright::gui_test
