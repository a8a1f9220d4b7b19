/*
 * Renders the preferences sheet only while they are open, handing the component the dictionary
 * mode and files, the redacted tags' text and error, the detect-separators and read-log-lines
 * choices and the focus request, and routing each change back to preferences.h,
 * separator_reading.h or log_lines_mode.h on the shared state.
 */
#include "app/shown_preferences.h"

#include "app/desktop.h"
#include "app/log_lines_mode.h"
#include "app/preferences.h"
#include "app/separator_reading.h"
#include "components/preferences/preferences_view.h"

namespace tagwright::app {

ui::Node render_shown_preferences(const ShownPreferencesProps& props) {
  const AppState& state = props.state;
  if (!state.preferences_open.get()) return ui::nothing();
  const PreferencesState& preferences = state.preferences.get();
  // The desktop may be null: then Add does nothing, while every other action still works, since
  // each needs only the state.
  Desktop* desktop = props.desktop;
  return components::preferences::preferences_view({
      .mode = preferences.choice.mode,
      .files = preferences.choice.files,
      .error = preferences.error,
      .about = dictionaries_about(),
      .redacted_tags = preferences.redaction.text,
      .redacted_tags_error = preferences.redaction.error,
      .type_redacted_tags = [state](const std::string& text) { type_redacted_tags(state, text); },
      .focus_request = preferences.focus_request,
      .detect_separators = preferences.detect_separators,
      .set_mode = [state](dictionary::DictionaryMode mode) { choose_dictionary_mode(state, mode); },
      .add_files = [desktop] { if (desktop != nullptr) desktop->add_dictionary_files(); },
      .remove_file = [state](std::size_t i) { remove_dictionary_file(state, i); },
      .set_detect_separators = [state](bool on) { set_detect_separators(state, on); },
      .close = [state] { close_preferences(state); },
      .read_log_lines = preferences.choice.read_log_lines,
      .set_read_log_lines = [state](bool on) { set_read_log_lines(state, on); },
  });
}

}  // namespace tagwright::app
