/*
 * Builds the JSON text of a session summary with nlohmann::json. summary_json walks each session
 * and its streams, with stream_json turning a stream's event lists into arrays and figures_json
 * turning each of the three latency lists into count and percentiles; the whole tree is then
 * serialized once. The helpers milliseconds and or_null shape single values: whole milliseconds
 * stay integers, and absent optionals become null.
 */
#include "format/summary_json.h"

#include <nlohmann/json.hpp>

#include "session/latency_figures.h"

namespace tagwright::format {

namespace {

using nlohmann::json;

// Exact milliseconds stay a JSON integer, others a double: 4'000'000 ns gives 4 and 250'000 ns
// gives 0.25. A negative whole value such as -4'000'000 also has remainder 0 and gives -4.
json milliseconds(std::int64_t ns) {
  if (ns % 1'000'000 == 0) return ns / 1'000'000;
  return static_cast<double>(ns) / 1e6;
}

template <typename T>
json or_null(const std::optional<T>& value) {
  // Builds the JSON value from the contained value when present, so an unset MsgSeqNum or
  // reference becomes null rather than 0.
  return value ? json(*value) : json(nullptr);
}

json stream_json(const session::Stream& stream) {
  json gaps = json::array();
  for (const session::Gap& gap : stream.gaps) {
    gaps.push_back({{"row", gap.row}, {"expected", gap.expected}, {"received", gap.received}, {"confirmed", gap.confirmed}});
  }
  json too_low = json::array();
  for (const session::TooLow& low : stream.too_low) {
    too_low.push_back({{"row", low.row}, {"expected", low.expected}, {"received", low.received}});
  }
  json resend_requests = json::array();
  for (const session::ResendRequest& request : stream.resend_requests) {
    resend_requests.push_back({{"row", request.row}, {"begin", request.begin}, {"end", request.end}});
  }
  json resets = json::array();
  for (const session::SequenceReset& reset : stream.sequence_resets) {
    resets.push_back({{"row", reset.row}, {"new_seq_no", reset.new_seq_no}, {"gap_fill", reset.gap_fill}});
  }
  json silences = json::array();
  for (const session::Silence& silence : stream.silences) {
    silences.push_back({{"row", silence.row}, {"after", silence.after}, {"ms", milliseconds(silence.ns)}});
  }
  json test_requests = json::array();
  for (const session::TestRequest& request : stream.test_requests) {
    test_requests.push_back({{"row", request.row},
                             {"test_req_id", request.test_req_id},
                             {"answered_by", or_null(request.answered_by)},
                             {"round_trip_ms", request.round_trip_ns ? milliseconds(*request.round_trip_ns) : json()},
                             {"late", request.late}});
  }
  json logons = json::array();
  for (const session::LogonOrLogout& event : stream.logons_and_logouts) {
    logons.push_back({{"row", event.row}, {"msg_type", event.msg_type}, {"text", event.text}});
  }
  // The stream's first and last times and its longest silence, which the text summary prints, are
  // not members of this object.
  return {{"sender", stream.sender},
          {"target", stream.target},
          {"messages", stream.messages},
          {"first_seq", or_null(stream.first_seq)},
          {"last_seq", or_null(stream.last_seq)},
          {"gaps", std::move(gaps)},
          {"too_low", std::move(too_low)},
          {"resend_requests", std::move(resend_requests)},
          {"sequence_resets", std::move(resets)},
          {"poss_dups", stream.poss_dups},
          {"poss_resends", stream.poss_resends},
          {"heart_bt_int", or_null(stream.heart_bt_int)},
          {"silences", std::move(silences)},
          {"test_requests", std::move(test_requests)},
          {"logons_and_logouts", std::move(logons)}};
}

json figures_json(const std::vector<session::Latency>& latencies) {
  // The percentiles are computed afresh from the raw latencies on each call, once per kind of
  // latency.
  const session::LatencyFigures figures = session::latency_figures(latencies);
  return {{"count", figures.count},
          {"p50", milliseconds(figures.p50_ns)},
          {"p95", milliseconds(figures.p95_ns)},
          {"p99", milliseconds(figures.p99_ns)},
          {"max", milliseconds(figures.max_ns)}};
}

}  // namespace

std::string summary_json(const session::SessionSummary& summary) {
  json sessions = json::array();
  for (const session::Session& session : summary.sessions) {
    json streams = json::array();
    for (const session::Stream& stream : session.streams) streams.push_back(stream_json(stream));
    sessions.push_back({{"begin_string", session.begin_string}, {"streams", std::move(streams)}});
  }
  json rejects = json::array();
  for (const session::Reject& reject : summary.rejects) {
    rejects.push_back({{"row", reject.row},
                       {"time", reject.time},
                       {"msg_type", reject.msg_type},
                       {"reason_code", reject.reason_code},
                       {"reason", reject.reason},
                       {"text", reject.text},
                       {"refers_to", or_null(reject.refers_to)}});
  }
  const json out = {{"messages", summary.messages},
                    {"sessions", std::move(sessions)},
                    {"rejects", std::move(rejects)},
                    {"latency_ms",
                     {{"ack", figures_json(summary.latencies.ack)},
                      {"fill", figures_json(summary.latencies.fill)},
                      {"cancel", figures_json(summary.latencies.cancel)}}}};
  // An indent of -1 gives one compact line, and ensure_ascii false keeps non-ASCII as UTF-8.
  // error_handler_t::replace puts U+FFFD in place of invalid UTF-8 where the default handler would
  // throw.
  return out.dump(-1, ' ', false, json::error_handler_t::replace);
}

}  // namespace tagwright::format
