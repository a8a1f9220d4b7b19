#pragma once

// Logs of several FIX 4.4 sessions interleaved, each a buy side sending orders to a venue, with
// what was planted in them known row by row: sequence gaps (half of them asked for again and gap
// filled, half only missing from the log), each kind of reject and the message it refers to, and
// ack, fill and cancel latencies drawn at random in microseconds. Deterministic for a given seed.

#include <cstddef>
#include <cstdint>
#include <map>
#include <string>
#include <utility>
#include <vector>

#include "session/session_summary.h"

namespace tagwright::test_support {

struct SessionLogOptions {
  std::size_t sessions = 3;
  std::size_t orders_per_session = 1000;
  // The field delimiter: '|' or the SOH byte.
  char delimiter = '|';
  // Written before every message but the first, as engines do: "2026-12-15 09:30:00.123456 INFO  [FIX.IN] ".
  bool line_prefix = false;
  std::uint32_t seed = 1;
};

// A planted reject: its row, its MsgType, and the row of the message it refers to.
struct PlantedReject {
  session::Row row = 0;
  std::string msg_type;
  session::Row refers_to = 0;
  friend bool operator==(const PlantedReject&, const PlantedReject&) = default;
};

struct SessionLog {
  std::string text;
  std::size_t messages = 0;
  // By stream, as (SenderCompID, TargetCompID).
  std::map<std::pair<std::string, std::string>, std::vector<session::Gap>> gaps;
  std::vector<PlantedReject> rejects;
  // In the order the answers come.
  session::Latencies latencies;
};

SessionLog session_log(const SessionLogOptions& options = {});

}  // namespace tagwright::test_support
