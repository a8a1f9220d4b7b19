#include "app/app.h"

#include "app/app_state.h"
#include "app/desktop.h"
#include "app/find.h"
#include "app/log_input.h"
#include "app/open_files.h"
#include "app/preferences.h"
#include "app/stylesheet.h"
#include "components/detail/detail_panel.h"
#include "components/find_bar/find_bar.h"
#include "components/notice_line/notice_line.h"
#include "components/preferences/preferences_view.h"
#include "components/timeline/timeline_panel.h"

namespace tagwright::app {

using ui::el;

namespace {

// The keys the whole window answers: Ctrl+F and Ctrl+, always; Escape while the find bar or the
// preferences are open (it closes them) or a file is being read (the reading stops). Reads the
// state, so App renders again when the keys change.
std::vector<std::string> root_keys(const AppState& state) {
  std::vector<std::string> keys = {"Ctrl+F", "Ctrl+,"};
  if (state.find.get().open || state.preferences.get().open || state.stop_reading.get() != nullptr) {
    keys.emplace_back("Escape");
  }
  return keys;
}

void on_root_key(const AppState& state, const ui::KeyPress& key) {
  if (key.key == "Ctrl+F") {
    open_find(state);
  } else if (key.key == "Ctrl+,") {
    open_preferences(state);
  } else if (state.preferences.peek().open) {
    close_preferences(state);
  } else if (state.find.peek().open) {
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
  if (desktop != nullptr) desktop->attach(state);
  // Reading the list and the selection here subscribes App to both; the panels render again only
  // when their props change. The text input and the notice read their own values, so typing and
  // a paste's progress render only them.
  const std::optional<std::size_t> selected = state.selected_index.get();
  std::optional<parser::FixMessage> message = selected_message(state.messages.get(), selected);
  const FindState& find = state.find.get();
  const PreferencesState& preferences = state.preferences.get();

  return ui::fragment(
      el("style").text(std::string(STYLESHEET)),
      el("div").cls("root").on_key(root_keys(state), [state](const ui::KeyPress& key) { on_root_key(state, key); }).children(
          el("div").cls("toolbar").children(
              el("button").cls("btn btn-process").on_click([state] { process(state); }).text("Process"),
              el("button").cls("btn btn-clear").on_click([state] { clear(state); }).text("Clear"),
              el("button").cls("btn btn-sample").on_click([state] { load_sample_data(state); }).text("Sample data")),
          log_input({.state = state}),
          components::notice_line::notice_line({.notice = state.notice}),
          ui::when(find.open, components::find_bar::find_bar({
                                  .query = find.query,
                                  .status = find_status(find, selected),
                                  .error = find.error,
                                  .only_matches = find.only_matches,
                                  .focus_request = find.focus_request,
                                  .set_query = [state](const std::string& text) { set_find_query(state, text); },
                                  .step = [state](bool forward) { step_match(state, forward); },
                                  .set_only_matches = [state](bool on) { set_only_matches(state, on); },
                                  .close = [state] { close_find(state); },
                              })),
          ui::when(preferences.open,
                   components::preferences::preferences_view({
                       .mode = preferences.choice.mode,
                       .files = preferences.choice.files,
                       .error = preferences.error,
                       .about = dictionaries_about(),
                       .focus_request = preferences.focus_request,
                       .set_mode = [state](dictionary::DictionaryMode mode) { choose_dictionary_mode(state, mode); },
                       .add_files = [desktop] { if (desktop != nullptr) desktop->add_dictionary_files(); },
                       .remove_file = [state](std::size_t i) { remove_dictionary_file(state, i); },
                       .close = [state] { close_preferences(state); },
                   })),
          el("div").cls("panels").children(
              components::timeline::timeline_panel({
                  .messages = state.messages,
                  .selected_index = state.selected_index,
                  .skip_heartbeats = state.skip_heartbeats,
                  .only_rows = state.only_rows,
                  .reveal_selection = state.reveal_selection,
              }),
              components::detail::detail_panel({
                  .message = std::move(message),
                  .skip_common_fields = state.skip_common_fields,
                  .show_order_life = [state](const std::string& id) { show_order_life(state, id); },
                  .vocabulary = state.vocabulary.get(),
              }))));
}

}  // namespace tagwright::app
