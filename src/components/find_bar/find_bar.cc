/*
 * Renders the find bar as one element tree from FindBarProps, keeping no state of its own. The
 * props' functions are copied into the handlers, so each control calls straight back into the
 * owner, which holds the query, the status and the only-matches choice. Enter, Shift+Enter and
 * Escape are caught on the bar as a whole, so they act from any of its controls.
 */
#include "components/find_bar/find_bar.h"

namespace tagwright::components::find_bar {

using ui::el;

ui::Node render_find_bar(const FindBarProps& props) {
  // A non-empty error wins over the status: it switches both the status span's class and its text.
  const bool malformed = !props.error.empty();
  return el("div")
      .cls("find-bar")
      .attr("role", "search")
      .on_key({"Enter", "Shift+Enter", "Escape"},
              [step = props.step, close = props.close](const ui::KeyPress& key) {
                if (key.key == "Escape") {
                  close();
                } else {
                  // Only three keys are registered, so the key here is Enter or Shift+Enter.
                  // Comparing with "Enter" gives forward true for Enter and false for Shift+Enter.
                  step(key.key == "Enter");
                }
              })
      .children(
          el("input")
              .cls("find-input")
              .attr("type", "text")
              .attr("aria-label", "Find")
              .attr("placeholder", "Find: 35=D  55=MSFT  reject  order:ID")
              .attr("spellcheck", "false")
              .value(props.query)
              .focus(props.focus_request)
              .on_input(props.set_query),
          el("span")
              .cls(malformed ? "find-status find-error" : "find-status")
              .attr("role", "status")
              .text(malformed ? props.error : props.status),
          el("button")
              .cls("btn find-step")
              .attr("title", "Previous match (Shift+Enter)")
              .on_click([step = props.step] { step(false); })
              .text("Previous"),
          el("button")
              .cls("btn find-step")
              .attr("title", "Next match (Enter)")
              .on_click([step = props.step] { step(true); })
              .text("Next"),
          el("label").cls("check-label").children(
              el("input").attr("type", "checkbox").checked(props.only_matches).on_change(props.set_only_matches),
              " Only matches"),
          el("button").cls("btn find-close").attr("title", "Close (Escape)").on_click(props.close).text("Close"));
}

}  // namespace tagwright::components::find_bar
