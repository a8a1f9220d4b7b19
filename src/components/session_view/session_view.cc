/*
 * Renders the session summary dialog: the rate chart, then for each session its streams, then the
 * rejects, a latency table and latency charts. These come from props.rate and props.summary,
 * either of which may be absent. Every link calls select_row or show_order with a row index, so
 * the dialog itself changes nothing. The head shows progress while the log is still being read.
 * Long lists go through at_most, which caps them and adds a "… N more" line with a find query.
 */
#include "components/session_view/session_view.h"

#include <cstdio>
#include <string>
#include <vector>

#include "components/session_view/session_charts.h"
#include "format/thousands.h"
#include "session/latency_figures.h"

namespace tagwright::components::session_view {

namespace {

using session::Row;
using ui::el;
using ui::Node;

// The ten slowest answers of each kind are listed.
constexpr std::size_t SLOWEST = 10;
// Longer lists show their first entries and how many more there are, which the find bar lists:
// thousands of rows would hold the UI thread far longer than a frame each time the figures come.
constexpr std::size_t SHOWN_PER_STREAM_LIST = 10;
constexpr std::size_t SHOWN_REJECTS = 100;

// with_thousands takes a size_t, hence the cast.
std::string number(std::uint64_t n) { return format::with_thousands(static_cast<std::size_t>(n)); }

// Milliseconds with what the times give of the microseconds: "4", "0.25".
std::string milliseconds(std::int64_t ns) {
  char text[48];
  // Three decimals keep the microseconds: 4'000'000 ns gives "4.000", trimmed to "4"; 250'000
  // gives "0.250", trimmed to "0.25".
  std::snprintf(text, sizeof text, "%.3f", static_cast<double>(ns) / 1e6);
  std::string shown(text);
  while (shown.back() == '0') shown.pop_back();
  if (shown.back() == '.') shown.pop_back();
  return shown + " ms";
}

std::string seconds(std::int64_t ns) {
  char text[48];
  // One decimal: 12'345'000'000 ns gives "12.3 s".
  std::snprintf(text, sizeof text, "%.1f s", static_cast<double>(ns) / 1e9);
  return text;
}

// The first `most` of `list`, through `show`, then how many more there are and the query that
// finds them all (none: no query does).
template <class T, class F>
void at_most(std::vector<Node>& parts, const std::vector<T>& list, std::size_t most, const char* query, F&& show) {
  // A list no longer than most is shown whole, with no "more" line.
  for (std::size_t i = 0; i < list.size() && i < most; ++i) parts.push_back(show(list[i]));
  if (list.size() > most) {
    // For example, 13 gaps with most at 10 give "… 3 more (find is:gap)".
    std::string more = "\u2026 " + number(list.size() - most) + " more";
    // Without a query, the line says only how many more there are.
    if (query != nullptr) more += std::string(" (find ") + query + ")";
    parts.push_back(el("div").cls("session-more").text(std::move(more)));
  }
}

// A button that selects the message at `row`, with `label` as its text.
Node row_link(const std::function<void(Row)>& select_row, Row row, std::string label) {
  return el("button")
      .cls("session-link")
      .attr("title", "Select row " + number(row + 1))
      .on_click([select_row, row] { select_row(row); })
      .text(std::move(label));
}

Node fact(std::string name, std::string value) {
  return el("div").cls("session-fact").children(el("span").cls("session-fact-name").text(std::move(name)),
                                                el("span").text(std::move(value)));
}

Node stream_part(const session::Stream& stream, const std::function<void(Row)>& select_row) {
  std::vector<Node> parts;
  // A single message is "1 message".
  std::string numbering = number(stream.messages) + (stream.messages == 1 ? " message" : " messages");
  // The MsgSeqNum range is shown only when first_seq holds a value.
  if (stream.first_seq) numbering += ", MsgSeqNum " + number(*stream.first_seq) + " to " + number(*stream.last_seq);
  parts.push_back(el("h4").cls("session-stream").text(stream.sender + " \u2192 " + stream.target));
  parts.push_back(fact("Messages", numbering));
  at_most(parts, stream.gaps, SHOWN_PER_STREAM_LIST, "is:gap", [&](const session::Gap& gap) {
    return el("div").cls("session-gap").children(
        row_link(select_row, gap.row,
                 "Gap: expected " + number(gap.expected) + ", received " + number(gap.received)),
        el("span").cls(gap.confirmed ? "session-lost" : "session-not-in-log")
            .text(gap.confirmed ? " lost" : " not in this log"));
  });
  at_most(parts, stream.too_low, SHOWN_PER_STREAM_LIST, nullptr, [&](const session::TooLow& low) {
    return row_link(select_row, low.row,
                    "Too low: expected " + number(low.expected) + ", received " + number(low.received));
  });
  // An end of 0 in a ResendRequest means "to infinity", and is shown so.
  at_most(parts, stream.resend_requests, SHOWN_PER_STREAM_LIST, "35=2", [&](const session::ResendRequest& request) {
    return row_link(select_row, request.row,
                    "ResendRequest " + number(request.begin) + " to " +
                        (request.end == 0 ? std::string("infinity") : number(request.end)));
  });
  // A gap fill and a hard reset get different words.
  at_most(parts, stream.sequence_resets, SHOWN_PER_STREAM_LIST, "35=4", [&](const session::SequenceReset& reset) {
    return row_link(select_row, reset.row,
                    std::string(reset.gap_fill ? "Gap fill to " : "Reset to ") + number(reset.new_seq_no));
  });
  // The PossDup / PossResend line appears only when at least one of the two is counted.
  if (stream.poss_dups != 0 || stream.poss_resends != 0) {
    parts.push_back(fact("PossDup / PossResend", number(stream.poss_dups) + " / " + number(stream.poss_resends)));
  }
  // Logons and logouts are listed in full, without a cap. MsgType "A" is a Logon, and anything
  // else here reads as a Logout.
  for (const session::LogonOrLogout& event : stream.logons_and_logouts) {
    parts.push_back(row_link(select_row, event.row,
                             std::string(event.msg_type == "A" ? "Logon" : "Logout") +
                                 (event.text.empty() ? "" : ": " + event.text)));
  }
  if (stream.longest_silence) {
    std::string silence = seconds(stream.longest_silence->ns);
    // When the heartbeat interval is known, it is shown beside the silence for comparison.
    if (stream.heart_bt_int) silence += " (HeartBtInt " + number(*stream.heart_bt_int) + " s)";
    parts.push_back(el("div").cls("session-fact").children(
        el("span").cls("session-fact-name").text("Longest silence"),
        row_link(select_row, stream.longest_silence->row, silence)));
  }
  for (const session::TestRequest& request : stream.test_requests) {
    // Only late TestRequests are listed: with an answer they read "answered late", without one
    // "unanswered".
    if (!request.late) continue;
    parts.push_back(row_link(select_row, request.row,
                             "TestRequest " + request.test_req_id +
                                 (request.answered_by ? " answered late" : " unanswered")));
  }
  return el("div").cls("session-stream-part").child(ui::Fragment{std::move(parts)});
}

Node rejects_part(const std::vector<session::Reject>& rejects, const std::function<void(Row)>& select_row) {
  std::vector<Node> rows;
  // Rejects are capped at SHOWN_REJECTS; the rest can be found with is:reject.
  at_most(rows, rejects, SHOWN_REJECTS, "is:reject", [&](const session::Reject& reject) {
    std::string reason = reject.reason;
    // The text is added only when it says more than the reason, after an em dash, or alone when
    // there is no reason.
    if (!reject.text.empty() && reject.text != reject.reason) reason += (reason.empty() ? "" : " \u2014 ") + reject.text;
    return el("div").cls("session-reject").attr("role", "row").children(
        row_link(select_row, reject.row, reject.time.empty() ? "Row " + number(reject.row + 1) : reject.time),
        el("span").attr("role", "gridcell").text("35=" + reject.msg_type),
        el("span").attr("role", "gridcell").text(std::move(reason)),
        reject.refers_to ? row_link(select_row, *reject.refers_to, "Row " + number(*reject.refers_to + 1))
                         : el("span").cls("session-not-in-log").text("not in this log"));
  });
  return el("div").cls("session-rejects").attr("role", "grid").children(
      el("h3").text("Rejects (" + number(rejects.size()) + ")"), ui::Fragment{std::move(rows)});
}

// A button that shows the life of the order requested at `row`.
Node order_link(const std::function<void(Row)>& show_order, Row row, std::string label) {
  // Unlike row_link, this calls show_order, which opens the order's life.
  return el("button")
      .cls("session-link session-order")
      .attr("title", "Order's life (row " + number(row + 1) + ")")
      .on_click([show_order, row] { show_order(row); })
      .text(std::move(label));
}

Node latency_row(const char* name, const std::vector<session::Latency>& latencies,
                 const std::function<void(Row)>& show_order) {
  // With a count of zero, every figure cell shows an em dash instead of a time.
  const session::LatencyFigures figures = session::latency_figures(latencies);
  std::vector<Node> slowest;
  // Up to SLOWEST links, each opening the order of the request the latency was measured from.
  for (const session::Latency& latency : session::slowest(latencies, SLOWEST)) {
    slowest.push_back(order_link(show_order, latency.from, milliseconds(latency.ns)));
  }
  const auto cell = [&](std::int64_t ns) {
    return el("span").attr("role", "gridcell").text(figures.count == 0 ? "\u2014" : milliseconds(ns));
  };
  return el("div").cls("session-latency").attr("role", "row").children(
      el("span").attr("role", "rowheader").text(name),
      el("span").attr("role", "gridcell").text(number(figures.count)), cell(figures.p50_ns), cell(figures.p95_ns),
      cell(figures.p99_ns), cell(figures.max_ns),
      el("span").cls("session-slowest").attr("role", "gridcell").child(ui::Fragment{std::move(slowest)}));
}

}  // namespace

Node render_session_view(const SessionViewProps& props) {
  std::vector<Node> body;
  // The rate chart comes first when there is one, even before the summary arrives.
  if (props.rate) body.push_back(rate_chart(*props.rate, props.select_row));
  if (props.summary) {
    const session::SessionSummary& summary = *props.summary;
    for (const session::Session& session : summary.sessions) {
      std::vector<Node> streams;
      for (const session::Stream& stream : session.streams) streams.push_back(stream_part(stream, props.select_row));
      // The title is the BeginString and the first stream's two parties.
      std::string title = session.begin_string;
      if (!session.streams.empty()) title += " " + session.streams[0].sender + " \u21c4 " + session.streams[0].target;
      body.push_back(el("div").cls("session-part").children(el("h3").text(std::move(title)),
                                                            ui::Fragment{std::move(streams)}));
    }
    // The rejects, the latency table and the charts appear only once a summary exists.
    body.push_back(rejects_part(summary.rejects, props.select_row));
    body.push_back(el("div").cls("session-latencies").attr("role", "grid").children(
        el("h3").text("Latency"),
        el("div").cls("session-latency tbl-header").attr("role", "row").children(
            el("span").text(""), el("span").text("Count"), el("span").text("p50"), el("span").text("p95"),
            el("span").text("p99"), el("span").text("Max"), el("span").text("Slowest")),
        latency_row("Ack", summary.latencies.ack, props.show_order),
        latency_row("Fill", summary.latencies.fill, props.show_order),
        latency_row("Cancel", summary.latencies.cancel, props.show_order)));
    body.push_back(el("div").cls("session-charts").children(
        latency_chart("Ack", summary.latencies.ack, props.select_row),
        latency_chart("Fill", summary.latencies.fill, props.select_row),
        latency_chart("Cancel", summary.latencies.cancel, props.select_row)));
  }
  // Any progress below 1.0 counts as still reading.
  const bool reading = props.progress < 1.0;
  char progress[32];
  // The percentage is truncated: 0.456 gives "45 %".
  std::snprintf(progress, sizeof progress, "Reading \u2026 %d %%", static_cast<int>(props.progress * 100));
  return el("div")
      .cls("session-view")
      .attr("role", "dialog")
      .attr("aria-label", "Session summary")
      .attr("tabindex", "-1")
      .focus(props.focus_request)
      .on_key({"Escape"}, [close = props.close](const ui::KeyPress&) { close(); })
      .children(
          el("div").cls("session-head").children(
              el("span").cls("session-title").text("Session summary"),
              ui::when(reading, el("span").cls("session-progress").text(progress)),
              el("button").cls("btn session-close").attr("title", "Close (Escape)").on_click(props.close).text("Close")),
          ui::Fragment{std::move(body)});
}

}  // namespace tagwright::components::session_view
