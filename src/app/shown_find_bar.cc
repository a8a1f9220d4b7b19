/*
 * Renders the find bar only while the find is open, handing the component the find's query, error,
 * only-matches choice and focus request, and routing each of its actions back to find.h on the
 * same state.
 */
#include "app/shown_find_bar.h"

#include "app/find.h"
#include "components/find_bar/find_bar.h"

namespace tagwright::app {

ui::Node render_shown_find_bar(const ShownFindBarProps& props) {
  const AppState& state = props.state;
  if (!state.find_open.get()) return ui::nothing();
  const FindState& find = state.find.get();
  // find_status is given the selected index, so the status counts from the message currently
  // selected.
  return components::find_bar::find_bar({
      .query = find.query,
      .status = find_status(find, state.selected_index.get()),
      .error = find.error,
      .only_matches = find.only_matches,
      .focus_request = find.focus_request,
      .set_query = [state](const std::string& text) { set_find_query(state, text); },
      .step = [state](bool forward) { step_match(state, forward); },
      .set_only_matches = [state](bool on) { set_only_matches(state, on); },
      .close = [state] { close_find(state); },
  });
}

}  // namespace tagwright::app
