/*
 * Builds one reading checkbox with its label and hint. option.name becomes part of the input's
 * class, which tells the options apart in the page.
 */
#include "components/preferences/reading_option.h"

namespace tagwright::components::preferences {

using ui::el;

ui::Node reading_option(const ReadingOption& option) {
  return el("label").cls("pref-option").children(
      el("input")
          .cls("pref-option-" + option.name)
          .attr("type", "checkbox")
          .checked(option.on)
          .on_change([set = option.set](bool on) {
            // An empty set makes the checkbox change nothing instead of throwing.
            if (set) set(on);
          }),
      el("span").cls("pref-option-label").text(option.label),
      el("span").cls("pref-hint").text(option.hint));
}

}  // namespace tagwright::components::preferences
