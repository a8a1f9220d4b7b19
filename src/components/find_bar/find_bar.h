#pragma once

#include <cstdint>
#include <functional>
#include <string>

#include "ui/ui.h"

namespace tagwright::components::find_bar {

// What the bar shows, and what its controls do. The functions are the same for the life of the
// bar: props compare only what is shown.
struct FindBarProps {
  // The query as typed.
  std::string query{};
  // "3 of 12", "No matches", "Searching … 40 %"; empty: nothing to say.
  std::string status{};
  // What is wrong with the query; shown instead of the status when not empty.
  std::string error{};
  bool only_matches = false;
  // Each new value puts the focus into the query, its text selected.
  std::uint64_t focus_request = 0;

  std::function<void(const std::string&)> set_query{};
  // Enter and "Next": true; Shift+Enter and "Previous": false.
  std::function<void(bool forward)> step{};
  std::function<void(bool)> set_only_matches{};
  // Escape and "Close".
  std::function<void()> close{};

  friend bool operator==(const FindBarProps& a, const FindBarProps& b) {
    return a.query == b.query && a.status == b.status && a.error == b.error && a.only_matches == b.only_matches &&
           a.focus_request == b.focus_request;
  }
};

// The find bar: the query, what it found (or what is wrong with it), Previous / Next, " Only
// matches" and Close. Enter and Shift+Enter step to the next and previous match, Escape closes.
ui::Node render_find_bar(const FindBarProps& props);

inline constexpr ui::Component<FindBarProps> find_bar{"Tagwright::components::find_bar::find_bar", render_find_bar};

}  // namespace tagwright::components::find_bar
