/*
 * Renders the "Reading" section as a subtitle and one checkbox for reading log lines. Its state
 * comes from read_log_lines, and each change goes to set_read_log_lines.
 */
#include "components/preferences/reading_section.h"

namespace tagwright::components::preferences {

using ui::el;

ui::Node reading_section(bool read_log_lines, const std::function<void(bool)>& set_read_log_lines) {
  return el("div").cls("pref-reading").children(
      el("span").cls("pref-subtitle").text("Reading"),
      el("label").cls("check-label pref-read-log-lines").children(
          el("input")
              .attr("type", "checkbox")
              .checked(read_log_lines)
              .on_change([set = set_read_log_lines](bool checked) {
                // An empty function makes the box inert, because calling an empty std::function
                // would throw.
                if (set) set(checked);
              }),
          " Read log lines: the time stamp before each message is its receive time"));
}

}  // namespace tagwright::components::preferences
