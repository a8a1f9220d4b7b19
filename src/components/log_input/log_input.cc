/*
 * Renders the pasted-text input as one textarea bound to the text signal. Typing goes to set_text;
 * a paste longer than large_paste_length goes to load_large_paste instead.
 */
#include "components/log_input/log_input.h"

namespace tagwright::components::log_input {

using ui::el;

ui::Node render_log_input(const LogInputProps& props) {
  return el("textarea")
      .cls("fix-input")
      .attr("placeholder", "Paste FIX messages here \u2026")
      .value(props.text.get())
      .on_input(props.set_text)
      .on_large_paste(props.large_paste_length, props.load_large_paste);
}

}  // namespace tagwright::components::log_input
