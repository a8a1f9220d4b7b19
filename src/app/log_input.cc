/*
 * Renders the paste textarea bound to input_text. Each keystroke stores the text, while a paste
 * past LARGE_PASTE_LENGTH goes to load_pasted_log instead.
 */
#include "app/log_input.h"

#include "app/large_paste.h"

namespace tagwright::app {

using ui::el;

ui::Node render_log_input(const LogInputProps& props) {
  const AppState& state = props.state;
  return el("textarea")
      .cls("fix-input")
      .attr("placeholder", "Paste FIX messages here \u2026")
      .value(state.input_text.get())
      .on_input([state](const std::string& text) { set_input_text(state, text); })
      .on_large_paste(LARGE_PASTE_LENGTH, [state](std::string text) { load_pasted_log(state, std::move(text)); });
}

}  // namespace tagwright::app
