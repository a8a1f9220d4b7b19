/*
 * Renders a session summary as indented plain text. summary_text writes the message count, then
 * each session's heading with append_stream for each of its streams, then the rejects, then a
 * latency table of a heading and one append_latency_row each for ack, fill and cancel. Every
 * number goes through count for thousands separators. Every text taken from the log goes through
 * append_log_text, so its control characters are written out rather than sent to the terminal.
 */
#include "format/summary_text.h"

#include <cstdio>

#include "format/terminal_text.h"
#include "format/thousands.h"
#include "session/latency_figures.h"

namespace tagwright::format {

namespace {

std::string count(std::uint64_t n) { return with_thousands(static_cast<std::size_t>(n)); }

// Milliseconds with the microseconds the times gave: "4", "0.25", "1,204.5".
std::string milliseconds(std::int64_t ns) {
  const std::int64_t whole = ns / 1'000'000;
  std::int64_t micros = (ns % 1'000'000) / 1'000;
  std::string text = (ns < 0 ? "-" : "") + count(static_cast<std::uint64_t>(whole < 0 ? -whole : whole));
  if (micros < 0) micros = -micros;
  if (micros != 0) {
    char fraction[8];
    // micros is at most 999, so ".%03lld" writes four characters, and the terminating NUL still
    // fits in the buffer of 8.
    std::snprintf(fraction, sizeof fraction, ".%03lld", static_cast<long long>(micros));
    std::string digits(fraction);
    while (digits.back() == '0') digits.pop_back();
    text += digits;
  }
  return text;
}

// Dividing by 1000 shifts the units so that milliseconds prints seconds with millisecond
// precision: 2'500'000'000 ns becomes 2'500'000 and prints "2.5 s".
std::string seconds(std::int64_t ns) { return milliseconds(ns / 1000) + " s"; }

// The time of day of a SendingTime in nanoseconds: "09:00:00.446123".
std::string time_of_day(std::int64_t ns) {
  // The second modulo brings negative times into one day: -1 ns becomes 86'399'999'999'999,
  // printed as 23:59:59.999999.
  const std::int64_t day_ns = ((ns % 86'400'000'000'000) + 86'400'000'000'000) % 86'400'000'000'000;
  const std::int64_t s = day_ns / 1'000'000'000;
  char text[32];
  std::snprintf(text, sizeof text, "%02lld:%02lld:%02lld.%06lld", static_cast<long long>(s / 3600),
                static_cast<long long>(s / 60 % 60), static_cast<long long>(s % 60),
                static_cast<long long>(day_ns / 1'000 % 1'000'000));
  return text;
}

void append_log_text(std::string& out, std::string_view text) { append_terminal_text(out, text); }

void append_stream(std::string& out, const session::Stream& stream) {
  out += "  ";
  append_log_text(out, stream.sender);
  out += " -> ";
  append_log_text(out, stream.target);
  out += ": " + count(stream.messages) + (stream.messages == 1 ? " message" : " messages");
  // Only first_seq is tested; last_seq is taken to be set whenever first_seq is, and the same
  // holds for the two times below.
  if (stream.first_seq) out += ", MsgSeqNum " + count(*stream.first_seq) + " to " + count(*stream.last_seq);
  if (stream.first_time_ns) {
    out += ", " + time_of_day(*stream.first_time_ns) + " to " + time_of_day(*stream.last_time_ns);
  }
  out += "\n";
  for (const session::Gap& gap : stream.gaps) {
    out += "    gap at row " + count(gap.row) + ": expected " + count(gap.expected) + ", received " +
           count(gap.received) + (gap.confirmed ? " (lost)\n" : " (not in this log)\n");
  }
  for (const session::TooLow& low : stream.too_low) {
    out += "    too low at row " + count(low.row) + ": expected " + count(low.expected) + ", received " +
           count(low.received) + "\n";
  }
  for (const session::ResendRequest& request : stream.resend_requests) {
    out += "    ResendRequest at row " + count(request.row) + ": " + count(request.begin) + " to " +
           (request.end == 0 ? std::string("infinity") : count(request.end)) + "\n";
  }
  for (const session::SequenceReset& reset : stream.sequence_resets) {
    out += "    SequenceReset at row " + count(reset.row) + (reset.gap_fill ? ": gap fill to " : ": reset to ") +
           count(reset.new_seq_no) + "\n";
  }
  if (stream.poss_dups != 0 || stream.poss_resends != 0) {
    out += "    PossDup " + count(stream.poss_dups) + ", PossResend " + count(stream.poss_resends) + "\n";
  }
  for (const session::LogonOrLogout& event : stream.logons_and_logouts) {
    // MsgType "A" is Logon; any other type in this list is labelled Logout.
    out += std::string("    ") + (event.msg_type == "A" ? "Logon" : "Logout") + " at row " + count(event.row);
    if (!event.text.empty()) {
      out += ": ";
      append_log_text(out, event.text);
    }
    out += "\n";
  }
  // The line appears when either the interval or a longest silence is known. It always ends with
  // the count of silences, which may be 0.
  if (stream.heart_bt_int || stream.longest_silence) {
    out += "    ";
    if (stream.heart_bt_int) out += "HeartBtInt " + count(*stream.heart_bt_int) + " s; ";
    if (stream.longest_silence) {
      out += "longest silence " + seconds(stream.longest_silence->ns) + " before row " +
             count(stream.longest_silence->row) + "; ";
    }
    out += count(stream.silences.size()) + " over the interval\n";
  }
  std::size_t late = 0;
  for (const session::TestRequest& request : stream.test_requests) late += request.late ? 1 : 0;
  if (!stream.test_requests.empty()) {
    out += "    TestRequests " + count(stream.test_requests.size()) + ", unanswered or late " + count(late) + "\n";
  }
}

void append_latency_row(std::string& out, const char* name, const std::vector<session::Latency>& latencies) {
  const session::LatencyFigures figures = session::latency_figures(latencies);
  char row[160];
  // With no latencies, only the count column is filled, because there are no percentiles to show.
  if (figures.count == 0) {
    std::snprintf(row, sizeof row, "  %-8s %10s\n", name, "0");
  } else {
    std::snprintf(row, sizeof row, "  %-8s %10s %10s %10s %10s %10s\n", name, count(figures.count).c_str(),
                  milliseconds(figures.p50_ns).c_str(), milliseconds(figures.p95_ns).c_str(),
                  milliseconds(figures.p99_ns).c_str(), milliseconds(figures.max_ns).c_str());
  }
  out += row;
}

}  // namespace

std::string summary_text(const session::SessionSummary& summary) {
  std::string out = "Messages: " + count(summary.messages) + "\n";
  for (const session::Session& session : summary.sessions) {
    out += "\nSession ";
    append_log_text(out, session.begin_string);
    out += "\n";
    for (const session::Stream& stream : session.streams) append_stream(out, stream);
  }
  out += "\nRejects: " + count(summary.rejects.size()) + "\n";
  for (const session::Reject& reject : summary.rejects) {
    out += "  row " + count(reject.row) + ", 35=";
    append_log_text(out, reject.msg_type);
    // A reject whose reference is absent says that it refers to no message in this log.
    out += ", refers to " + (reject.refers_to ? "row " + count(*reject.refers_to) : std::string("no message in this log"));
    if (!reject.reason.empty()) {
      out += ": ";
      append_log_text(out, reject.reason);
    }
    // The free text is left out when it only repeats the reason.
    if (!reject.text.empty() && reject.text != reject.reason) {
      out += " (";
      append_log_text(out, reject.text);
      out += ")";
    }
    out += "\n";
  }
  char heading[160];
  // The widths line up with the rows: "Latency (ms) " is 13 characters plus %8s gives 21, the same
  // as a row's "  " plus %-8s, a blank and %10s.
  std::snprintf(heading, sizeof heading, "\nLatency (ms) %8s %10s %10s %10s %10s\n", "count", "p50", "p95", "p99", "max");
  out += heading;
  append_latency_row(out, "ack", summary.latencies.ack);
  append_latency_row(out, "fill", summary.latencies.fill);
  append_latency_row(out, "cancel", summary.latencies.cancel);
  return out;
}

}  // namespace tagwright::format
