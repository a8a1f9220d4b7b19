#pragma once

// The session view's doings: Ctrl+I (or "Session summary…" in the right-click menu) opens it and
// reads the log shown off the UI thread, in short steps, showing its figures as they come;
// Escape or Close closes it and stops the reading. Its links select messages and show orders'
// lives.

#include <cstddef>

#include "app/app_state.h"
#include "session/session_summary.h"

namespace tagwright::app {

// Opens the view and reads the list shown, unless its figures are of that list as it stands;
// open already, it puts the focus back into it.
void open_session_view(const AppState& state);
// The view goes and a reading under way stops.
void close_session_view(const AppState& state);
// After the list shown was replaced: an open view reads the new one.
void analyse_new_list(const AppState& state);
// A link of the view: selects the message at `row` and brings it into view in the timeline.
void select_session_row(const AppState& state, session::Row row);
// One of the slowest orders: the find bar with the life of the order requested at `row`.
void show_order_of_row(const AppState& state, session::Row row);

}  // namespace tagwright::app
