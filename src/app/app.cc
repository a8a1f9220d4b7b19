#include "app/app.h"

#include "app/app_state.h"
#include "app/desktop.h"
#include "app/export_rows.h"
#include "app/find.h"
#include "app/large_paste.h"
#include "app/long_messages.h"
#include "app/open_files.h"
#include "app/preferences.h"
#include "app/selected_link.h"
#include "app/session_analysis.h"
#include "app/shown_find_bar.h"
#include "app/shown_preferences.h"
#include "app/shown_session_view.h"
#include "app/stylesheet.h"
#include "components/detail/detail_panel.h"
#include "components/log_input/log_input.h"
#include "components/notice_line/notice_line.h"
#include "components/timeline/timeline_panel.h"

namespace tagwright::app {

using ui::el;

namespace {

// The keys the whole window answers: Ctrl+F, Ctrl+, and Ctrl+I always; Escape while the find bar,
// the preferences or the session view are open (it closes them), a file is being read (the
// reading stops) or rows are being exported (the export stops, before anything else). Reads only
// those five values, so App renders again when the keys change and not when what the bar or the
// views show does.
std::vector<std::string> root_keys(const AppState& state) {
  std::vector<std::string> keys = {"Ctrl+F", "Ctrl+,", "Ctrl+I"};
  if (state.find_open.get() || state.preferences_open.get() || state.session_open.get() ||
      state.stop_reading.get() != nullptr || state.stop_export.get() != nullptr) {
    keys.emplace_back("Escape");
  }
  return keys;
}

void on_root_key(const AppState& state, const ui::KeyPress& key) {
  if (key.key == "Ctrl+F") {
    open_find(state);
  } else if (key.key == "Ctrl+,") {
    open_preferences(state);
  } else if (key.key == "Ctrl+I") {
    open_session_view(state);
  } else if (state.stop_export.peek() != nullptr) {
    stop_export(state);
  } else if (state.preferences_open.peek()) {
    close_preferences(state);
  } else if (state.session_open.peek()) {
    close_session_view(state);
  } else if (state.find_open.peek()) {
    close_find(state);
  } else {
    stop_reading_files(state);
  }
}

}  // namespace

ui::Node render_app(const ui::NoProps&) { return render_app_on_desktop(nullptr); }

ui::Node render_app_on_desktop(Desktop* desktop) {
  const AppState state =
      desktop != nullptr ? use_app_state(desktop->starting_vocabulary(), desktop->starting_preferences()) : use_app_state();
  // The state never changes for the life of App: the window is linked to it once, after the first frame.
  if (desktop != nullptr) ui::use_effect(state, [desktop, state] { desktop->attach(state); });
  // Reading the list and the selection here subscribes App to both; the panels render again only
  // when their props change. The text input, the notice, the find bar and the preferences read
  // their own values, so typing, a paste's progress or a search render only them. A long message
  // is read off the UI thread; the panel says so meanwhile.
  bool reading = false;
  std::shared_ptr<const parser::FixMessage> message = selected_message_at_once(state, reading);
  std::optional<components::detail::FoundLink> link = use_selected_link(state, message);
  const std::optional<std::size_t> selected = state.selected_index.peek();
  std::string line_prefix = message != nullptr && selected ? state.messages.peek().line_prefix(*selected) : std::string();

  return ui::fragment(
      stylesheet_element(),
      el("div").cls("root").on_key(root_keys(state), [state](const ui::KeyPress& key) { on_root_key(state, key); }).children(
          el("div").cls("toolbar").children(
              el("button").cls("btn btn-process").on_click([state] { process(state); }).text("Process"),
              el("button").cls("btn btn-clear").on_click([state] { clear(state); }).text("Clear"),
              el("button").cls("btn btn-sample").on_click([state] { load_sample_data(state); }).text("Sample data")),
          components::log_input::log_input({
              .text = state.input_text,
              .large_paste_length = LARGE_PASTE_LENGTH,
              .set_text = [state](const std::string& text) { set_input_text(state, text); },
              .load_large_paste = [state](std::string text) { load_pasted_log(state, std::move(text)); },
          }),
          components::notice_line::notice_line({.notice = state.notice, .offers = state.offers}),
          shown_find_bar({.state = state}),
          shown_preferences({.state = state, .desktop = desktop}),
          shown_session_view({.state = state}),
          el("div").cls("panels").children(
              components::timeline::timeline_panel({
                  .messages = state.messages,
                  .selected_index = state.selected_index,
                  .skip_heartbeats = state.skip_heartbeats,
                  .only_rows = state.only_rows,
                  .reveal_selection = state.reveal_selection,
                  .read_message = [state](std::size_t index) {
                    return message_at_once(state, state.messages.peek(), index);
                  },
              }),
              components::detail::detail_panel({
                  .message = std::move(message),
                  .reading = reading,
                  .skip_common_fields = state.skip_common_fields,
                  .show_order_life = [state](const std::string& id) { show_order_life(state, id); },
                  .link = std::move(link),
                  .go_to_row = [state](std::size_t row) { go_to_row(state, row); },
                  .vocabulary = state.vocabulary.get(),
                  .line_prefix = std::move(line_prefix),
              }))),
      ui::when(desktop != nullptr, desktop_link({.desktop = desktop, .state = state})));
}

}  // namespace tagwright::app
