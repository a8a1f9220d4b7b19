#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tagwright::session {

// Rows are 0-based positions of messages in the log, as the timeline numbers them.
using Row = std::uint64_t;

// Numbers missing from a stream: [expected, received - 1], seen at `row`. Confirmed when the
// other side asked for them again (a ResendRequest covering them) or logged out naming them:
// those were lost on the wire; the others may only be missing from this log.
struct Gap {
  Row row = 0;
  std::uint64_t expected = 0;
  std::uint64_t received = 0;
  bool confirmed = false;
  friend bool operator==(const Gap&, const Gap&) = default;
};

// A number lower than expected without PossDupFlag(43)=Y.
struct TooLow {
  Row row = 0;
  std::uint64_t expected = 0;
  std::uint64_t received = 0;
  friend bool operator==(const TooLow&, const TooLow&) = default;
};

// A ResendRequest's range; end 0 (or 999999 before FIX 4.2) means "to infinity".
struct ResendRequest {
  Row row = 0;
  std::uint64_t begin = 0;
  std::uint64_t end = 0;
  friend bool operator==(const ResendRequest&, const ResendRequest&) = default;
};

struct SequenceReset {
  Row row = 0;
  std::uint64_t new_seq_no = 0;
  bool gap_fill = false;
  friend bool operator==(const SequenceReset&, const SequenceReset&) = default;
};

// A stream silent for longer than its heartbeat interval allows: from the message at `after` to
// the next one at `row`.
struct Silence {
  Row row = 0;
  Row after = 0;
  std::int64_t ns = 0;
  friend bool operator==(const Silence&, const Silence&) = default;
};

// A TestRequest and the Heartbeat of the other side that echoed its TestReqID, if any. Late when
// the answer came after the requester's HeartBtInt, or never.
struct TestRequest {
  Row row = 0;
  std::string test_req_id{};
  std::optional<Row> answered_by{};
  std::optional<std::int64_t> round_trip_ns{};
  bool late = false;
  friend bool operator==(const TestRequest&, const TestRequest&) = default;
};

// A Logon or a Logout, with its Text.
struct LogonOrLogout {
  Row row = 0;
  std::string msg_type{};
  std::string text{};
  friend bool operator==(const LogonOrLogout&, const LogonOrLogout&) = default;
};

// The messages one side sent: SenderCompID `sender`, TargetCompID `target`.
struct Stream {
  std::string sender{};
  std::string target{};
  std::uint64_t messages = 0;
  // The lowest and highest MsgSeqNum seen; none without a readable one.
  std::optional<std::uint64_t> first_seq{};
  std::optional<std::uint64_t> last_seq{};
  std::optional<std::int64_t> first_time_ns{};
  std::optional<std::int64_t> last_time_ns{};
  std::vector<Gap> gaps{};
  std::vector<TooLow> too_low{};
  std::vector<ResendRequest> resend_requests{};
  std::vector<SequenceReset> sequence_resets{};
  std::uint64_t poss_dups = 0;
  std::uint64_t poss_resends = 0;
  std::vector<LogonOrLogout> logons_and_logouts{};
  // HeartBtInt(108) of the stream's latest Logon, in seconds.
  std::optional<std::uint64_t> heart_bt_int{};
  std::vector<Silence> silences{};
  // The longest time between two of the stream's messages, flagged or not.
  std::optional<Silence> longest_silence{};
  std::vector<TestRequest> test_requests{};
};

// A BeginString and a pair of CompIDs: one or two streams, in the order they first appear.
struct Session {
  std::string begin_string;
  std::vector<Stream> streams;
};

// A Reject (3), BusinessMessageReject (j), OrderCancelReject (9) or an ExecutionReport that
// rejects an order (150=8 or 39=8), and the message it refers to, when the log holds it.
struct Reject {
  Row row = 0;
  // SendingTime's time of day, as written.
  std::string time;
  std::string msg_type;
  std::string reason_code;
  // The code's description, else Text(58), else empty.
  std::string reason;
  std::string text;
  std::optional<Row> refers_to;
  friend bool operator==(const Reject&, const Reject&) = default;
};

// One measured answer: from the request at `from` to the answer at `to`.
struct Latency {
  Row from = 0;
  Row to = 0;
  std::int64_t ns = 0;
  friend bool operator==(const Latency&, const Latency&) = default;
};

// Order latencies: NewOrderSingle to its first ExecutionReport (ack) and to its first fill, and
// OrderCancelRequest to its cancel or its OrderCancelReject, in the order they were answered.
struct Latencies {
  std::vector<Latency> ack;
  std::vector<Latency> fill;
  std::vector<Latency> cancel;
};

struct SessionSummary {
  std::uint64_t messages = 0;
  std::vector<Session> sessions;
  std::vector<Reject> rejects;
  Latencies latencies;
};

}  // namespace tagwright::session
