#include "app/app.h"

#include "app/app_state.h"
#include "app/desktop.h"
#include "app/log_input.h"
#include "app/paste_notice.h"
#include "app/stylesheet.h"
#include "components/detail/detail_panel.h"
#include "components/timeline/timeline_panel.h"

namespace tagwright::app {

using ui::el;

ui::Node render_app(const ui::NoProps&) { return render_app_on_desktop(nullptr); }

ui::Node render_app_on_desktop(Desktop* desktop) {
  const AppState state = use_app_state();
  if (desktop != nullptr) desktop->attach(state);
  // Reading the list and the selection here subscribes App to both; the panels render again only
  // when their props change. The text input and the notice read their own values, so typing and
  // a paste's progress render only them.
  std::optional<parser::FixMessage> message = selected_message(state.messages.get(), state.selected_index.get());

  return ui::fragment(
      el("style").text(std::string(STYLESHEET)),
      el("div").cls("root").children(
          el("div").cls("toolbar").children(
              el("button").cls("btn btn-process").on_click([state] { process(state); }).text("Process"),
              el("button").cls("btn btn-clear").on_click([state] { clear(state); }).text("Clear"),
              el("button").cls("btn btn-sample").on_click([state] { load_sample_data(state); }).text("Sample data")),
          log_input({.state = state}),
          paste_notice({.notice = state.notice}),
          el("div").cls("panels").children(
              components::timeline::timeline_panel({
                  .messages = state.messages,
                  .selected_index = state.selected_index,
                  .skip_heartbeats = state.skip_heartbeats,
              }),
              components::detail::detail_panel({
                  .message = std::move(message),
                  .skip_common_fields = state.skip_common_fields,
              }))));
}

}  // namespace tagwright::app
