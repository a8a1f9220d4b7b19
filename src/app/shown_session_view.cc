/*
 * Renders the session view only while it is open, handing it the figures so far (summary and rate
 * are null before the first), the progress and focus request, and routing row links, order links
 * and Close to session_analysis.h.
 */
#include "app/shown_session_view.h"

#include "app/session_analysis.h"
#include "components/session_view/session_view.h"

namespace tagwright::app {

ui::Node render_shown_session_view(const ShownSessionViewProps& props) {
  const AppState& state = props.state;
  if (!state.session_open.get()) return ui::nothing();
  const SessionViewState& view = state.session.get();
  return components::session_view::session_view({
      .summary = view.summary,
      .rate = view.rate,
      .progress = view.progress,
      .focus_request = view.focus_request,
      .select_row = [state](session::Row row) { select_session_row(state, row); },
      .show_order = [state](session::Row row) { show_order_of_row(state, row); },
      .close = [state] { close_session_view(state); },
  });
}

}  // namespace tagwright::app
