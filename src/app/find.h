#pragma once

// The find bar's doings: opening and closing it, running the query over the list shown (off the
// UI thread, with progress), stepping through the matches and "Only matches".

#include <cstddef>
#include <optional>
#include <string>

#include "app/app_state.h"
#include "app/find_state.h"

namespace tagwright::app {

// Ctrl+F: opens the bar, or puts the focus back into its query.
void open_find(const AppState& state);
// Escape and Close: the bar goes and the timeline shows every row again; the query and the flag
// are kept for the next Ctrl+F.
void close_find(const AppState& state);
// The bar's query as typed: searched at once when well-formed; when malformed the bar says why
// and nothing else changes.
void set_find_query(const AppState& state, const std::string& text);
// Enter / Shift+Enter: selects the next (previous) match after (before) the selection, around
// the end, and brings it into view. Pressed while the search for the query as typed still runs,
// the step is taken once its result is in.
void step_match(const AppState& state, bool forward);
void set_only_matches(const AppState& state, bool on);
// The ClOrdID row's button: the bar with order:ID and "Only matches" on.
void show_order_life(const AppState& state, const std::string& client_order_id);
// After the list shown was replaced: the old matches are dropped, and an open bar searches the
// new list.
void search_new_list(const AppState& state);

// What the bar says of its search, numbers grouped by thousands: "3 of 12" when the selected message is the third of twelve
// matches, "12 matches" when it is none of them, "1 match", "No matches", "Searching … 40 %";
// empty with no query or before a result.
std::string find_status(const FindState& find, std::optional<std::size_t> selected);

// A query for one order's life: order:ID, quoted when the ID holds a blank.
std::string order_query(const std::string& client_order_id);

}  // namespace tagwright::app
