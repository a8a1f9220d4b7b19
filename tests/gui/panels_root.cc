#include "panels_root.h"

#include <optional>
#include <string>
#include <utility>

#include "app/stylesheet.h"
#include "components/detail/detail_panel.h"
#include "components/timeline/timeline_panel.h"

namespace tagwright::gui_test {

ui::Signal<logstore::LogRows>& panel_messages() {
  static ui::Signal<logstore::LogRows> messages;
  return messages;
}

ui::Node render_panels(const ui::NoProps&) {
  auto& messages = panel_messages();
  messages = ui::use_signal(logstore::LogRows());
  const auto selected_index = ui::use_signal(std::optional<std::size_t>());
  const auto skip_heartbeats = ui::use_signal(false);
  const auto skip_common_fields = ui::use_signal(false);
  std::optional<parser::FixMessage> selected;
  if (const auto i = selected_index.get(); i && *i < messages.get().size()) selected = *messages.get().message(*i);
  return ui::fragment(
      ui::el("style").text(std::string(app::STYLESHEET)),
      ui::el("div").cls("root").child(ui::el("div").cls("panels").children(
          components::timeline::timeline_panel(
              {.messages = messages, .selected_index = selected_index, .skip_heartbeats = skip_heartbeats}),
          components::detail::detail_panel({.message = std::move(selected), .skip_common_fields = skip_common_fields}))));
}

}  // namespace tagwright::gui_test
