#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "parser/fix_message.h"
#include "session/message_facts.h"
#include "session/session_summary.h"

namespace tagwright::session {

// Reads a log's messages in order, once, and answers what happened in its sessions: sequence
// gaps and how they were filled, resends, resets, rejects and what each refers to, and how fast
// orders and cancels were answered. Keeps state per stream and per open order; the summary's
// lists grow with what they report.
//
//   SessionAnalyzer analyzer;
//   for (Row row = 0; row < rows; ++row) analyzer.add(row, message(row));
//   SessionSummary summary = analyzer.finish();
class SessionAnalyzer {
 public:
  SessionAnalyzer();
  ~SessionAnalyzer();
  SessionAnalyzer(const SessionAnalyzer&) = delete;
  SessionAnalyzer& operator=(const SessionAnalyzer&) = delete;

  // Rows are given in log order, each once. `received_ns`: when the log says when the message
  // was received (nanoseconds since 1970 UTC). Latencies and silences are measured between
  // receive times when both messages have one, else between SendingTimes.
  void add(Row row, const parser::FixMessage& message, std::optional<std::int64_t> received_ns = std::nullopt);
  void add(Row row, const MessageFacts& facts, std::optional<std::int64_t> received_ns = std::nullopt);

  // The summary of the rows added so far, as it stands: a gap may yet be confirmed, an order yet
  // answered. The analyzer goes on.
  SessionSummary summary_so_far() const;

  // The summary of every row added. The analyzer is left empty.
  SessionSummary finish();

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace tagwright::session
