#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

namespace tagwright::app {

// Positions in the list of messages, ascending.
using Positions = std::shared_ptr<const std::vector<std::size_t>>;

// What the find bar shows and has found.
// Whether the bar is open is a value of its own (AppState::find_open): the window's keys depend on
// it, and on nothing else here.
struct FindState {
  // The query as typed.
  std::string query;
  // What is wrong with the query; empty when nothing is.
  std::string error;
  // The messages the last well-formed query found in the list shown; null when there is no such
  // result (no query, or its search still runs).
  Positions matches;
  // "Only matches": the timeline shows the matches alone while the bar is open.
  bool only_matches = false;
  // How far a search that takes longer than a moment has come, 0 to 1.
  std::optional<double> progress;
  // True while the search for the query as typed runs: `matches`, if any, are an earlier query's.
  bool searching = false;
  // Enter (true) or Shift+Enter (false) pressed while searching: the step is taken once the result
  // is in, among the matches of the query as typed.
  std::optional<bool> pending_step;
  // Counts Ctrl+F: each one puts the focus into the query again.
  std::uint64_t focus_request = 0;

  friend bool operator==(const FindState&, const FindState&) = default;
};

}  // namespace tagwright::app
