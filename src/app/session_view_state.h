#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>

#include "session/message_rate.h"
#include "session/session_summary.h"

namespace tagwright::app {

// What the session view shows and where its reading of the log stands. Whether the view is open is
// a value of its own (AppState::session_open): the window's keys depend on it, and on nothing else
// here.
struct SessionViewState {
  // The figures so far; null before the first.
  std::shared_ptr<const session::SessionSummary> summary;
  std::shared_ptr<const session::MessageRate> rate;
  // How far the reading has come, 0 to 1.
  double progress = 0.0;
  // Counts the openings: each puts the focus into the view.
  std::uint64_t focus_request = 0;
  // The reading under way: raised, it stops. Null when none runs.
  std::shared_ptr<std::atomic<bool>> stop;
  // The list the figures are of (ListGuard::list()) and how many of its rows they read.
  std::uint64_t list = 0;
  std::size_t rows = 0;

  friend bool operator==(const SessionViewState&, const SessionViewState&) = default;
};

}  // namespace tagwright::app
