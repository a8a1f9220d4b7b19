#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "session/message_rate.h"
#include "session/session_summary.h"
#include "ui/ui.h"

namespace tagwright::components::session_view {

// What the session view shows, and what its links do. The functions are the same for the life of
// the view: props compare only what is shown.
struct SessionViewProps {
  // What is known so far; none before the first figures.
  std::shared_ptr<const session::SessionSummary> summary{};
  // Messages over time; none before the first figures.
  std::shared_ptr<const session::MessageRate> rate{};
  // How far the reading of the log has come, 0 to 1; 1 once the summary is complete.
  double progress = 0.0;
  // Each new value puts the focus into the view.
  std::uint64_t focus_request = 0;

  // A click on a gap, a reject, a resend, a reset or a latency: that message is selected.
  std::function<void(session::Row row)> select_row{};
  // A click on one of the slowest orders: that order's life (the request is at `row`).
  std::function<void(session::Row row)> show_order{};
  // Escape and "Close".
  std::function<void()> close{};

  friend bool operator==(const SessionViewProps& a, const SessionViewProps& b) {
    return a.summary == b.summary && a.rate == b.rate && a.progress == b.progress && a.focus_request == b.focus_request;
  }
};

// The session summary: per session and stream its numbering (gaps, lost or not in this log,
// numbers too low, ResendRequests, SequenceResets, PossDup and PossResend), Logons and Logouts,
// heartbeats; every reject and what it refers to; ack, fill and cancel latencies with histograms
// and the slowest orders (each a link to its order's life); messages over time. Every row that
// names a message is a link that selects it, and so is every bar of a chart. Escape closes.
ui::Node render_session_view(const SessionViewProps& props);

inline constexpr ui::Component<SessionViewProps> session_view{
    "Tagwright::components::session_view::session_view", render_session_view};

}  // namespace tagwright::components::session_view
