#include "session/session_analyzer.h"

#include <algorithm>
#include <string>
#include <utility>

#include "parser/labels.h"
#include "session/message_kinds.h"
#include "session/seq_rows.h"
#include "session/sending_time.h"
#include "session/text_hash.h"

namespace tagwright::session {

namespace {

// Before FIX 4.2 a ResendRequest asks "to infinity" with EndSeqNo 999999; from 4.2 on with 0.
constexpr std::uint64_t OLD_INFINITY = 999999;

bool is_yes(std::string_view flag) { return flag == "Y"; }

// FIX 4.0 to 4.2 say a fill with ExecType 1 (partial) or 2 (filled); 4.3 on with F (trade).
bool before_fix_4_3(std::string_view begin_string) {
  return begin_string == "FIX.4.0" || begin_string == "FIX.4.1" || begin_string == "FIX.4.2";
}

bool is_fill(const MessageFacts& facts) {
  if (facts.exec_type == "F") return true;
  return before_fix_4_3(facts.begin_string) && (facts.exec_type == "1" || facts.exec_type == "2");
}

// Whether `text` holds `number` as a whole number (not inside a longer one).
bool names_number(std::string_view text, std::uint64_t number) {
  const std::string digits = std::to_string(number);
  for (std::size_t at = text.find(digits); at != std::string_view::npos; at = text.find(digits, at + 1)) {
    const bool digit_before = at > 0 && text[at - 1] >= '0' && text[at - 1] <= '9';
    const std::size_t end = at + digits.size();
    const bool digit_after = end < text.size() && text[end] >= '0' && text[end] <= '9';
    if (!digit_before && !digit_after) return true;
  }
  return false;
}

// A HeartBtInt in nanoseconds; an interval of more than 30 years (no session has one) is taken as
// 30 years, so that the count fits.
std::int64_t heartbeat_interval_ns(std::uint64_t seconds) {
  constexpr std::uint64_t LONGEST = 30ULL * 365 * 86'400;
  return static_cast<std::int64_t>(std::min(seconds, LONGEST)) * 1'000'000'000;
}

// When a message was sent (its SendingTime) and received (as its log line says), where known.
struct Moment {
  std::optional<std::int64_t> sent_ns;
  std::optional<std::int64_t> received_ns;

  bool known() const { return sent_ns || received_ns; }
};

// The time from one message to another: between their receive times when both have one, else
// between their SendingTimes; none when neither pair is known.
std::optional<std::int64_t> elapsed(const Moment& from, const Moment& to) {
  if (from.received_ns && to.received_ns) return *to.received_ns - *from.received_ns;
  if (from.sent_ns && to.sent_ns) return *to.sent_ns - *from.sent_ns;
  return std::nullopt;
}

constexpr Row NO_ROW = UINT64_MAX;

// What one stream's messages with one ClOrdID left to remember: the latest row carrying it, the
// latest order or replace (D, F, G) and cancel request (F, G), and the NewOrderSingle and
// OrderCancelRequest still waiting for their answers (NO_ROW when none). One entry per ClOrdID,
// found with one lookup per message.
struct IdRows {
  Row latest = NO_ROW;
  Row latest_order_request = NO_ROW;
  Row latest_cancel_request = NO_ROW;
  Row open_order = NO_ROW;
  Moment open_order_time;
  Row open_cancel = NO_ROW;
  Moment open_cancel_time;
  bool acked = false;
};

std::optional<Row> row_or_none(Row row) { return row == NO_ROW ? std::nullopt : std::optional<Row>(row); }

// What the rules remember of one stream between its messages.
struct StreamState {
  std::size_t session = 0;  // in the summary's sessions
  std::size_t stream = 0;   // in that session's streams
  bool started = false;
  std::uint64_t expected = 0;
  SeqRows seq_rows;  // this numbering's rows, for RefSeqNum
  std::vector<std::size_t> unconfirmed_gaps;
  TextMap<IdRows> ids;  // by ClOrdID
  // The latest message with a time, and this stream's TestRequests not yet answered, by
  // TestReqID (their place in the stream's list).
  std::optional<Row> last_timed_row;
  Moment last_time;
  struct PendingTestRequest {
    std::size_t index = 0;
    Moment time;
  };
  TextMap<PendingTestRequest> pending_test_requests;

  IdRows* find_id(std::string_view id) {
    if (id.empty()) return nullptr;
    const auto found = ids.find(id);
    return found == ids.end() ? nullptr : &found->second;
  }
  IdRows& id_rows(std::string_view id) {
    if (IdRows* rows = find_id(id)) return *rows;
    return ids[std::string(id)];
  }
};

}  // namespace

struct SessionAnalyzer::State {
  SessionSummary summary;
  // Streams by "BeginString \x01 sender \x01 target"; sessions by the same with the CompIDs in order.
  TextMap<StreamState> streams;
  TextMap<std::size_t> sessions;
  std::string key;  // reused

  StreamState& stream_of(const MessageFacts& facts);
  StreamState* opposite_of(const MessageFacts& facts);
  Stream& stream(const StreamState& state) {
    return summary.sessions[state.session].streams[state.stream];
  }

  void number(Row row, const MessageFacts& facts, StreamState& state);
  void confirm_gaps(const MessageFacts& facts, StreamState* opposite);
  void reject(Row row, const MessageFacts& facts, StreamState* opposite);
  // `time`: the message's SendingTime, read once by add(), and its receive time.
  void latency(Row row, const MessageFacts& facts, const Moment& time, StreamState& state, StreamState* opposite);
  void remember_ids(Row row, const MessageFacts& facts, StreamState& state);
  void heartbeats(Row row, const MessageFacts& facts, const Moment& time, StreamState& state, StreamState* opposite);
};

StreamState& SessionAnalyzer::State::stream_of(const MessageFacts& facts) {
  key.assign(facts.begin_string).append(1, '\x01').append(facts.sender).append(1, '\x01').append(facts.target);
  const auto found = streams.find(key);
  if (found != streams.end()) return found->second;
  StreamState& state = streams[key];
  const bool sender_first = facts.sender <= facts.target;
  std::string session_key(facts.begin_string);
  session_key.append(1, '\x01').append(sender_first ? facts.sender : facts.target);
  session_key.append(1, '\x01').append(sender_first ? facts.target : facts.sender);
  const auto [session, added] = sessions.try_emplace(session_key, summary.sessions.size());
  if (added) summary.sessions.push_back(Session{std::string(facts.begin_string), {}});
  state.session = session->second;
  std::vector<Stream>& session_streams = summary.sessions[state.session].streams;
  state.stream = session_streams.size();
  session_streams.push_back(Stream{.sender = std::string(facts.sender), .target = std::string(facts.target)});
  return state;
}

StreamState* SessionAnalyzer::State::opposite_of(const MessageFacts& facts) {
  key.assign(facts.begin_string).append(1, '\x01').append(facts.target).append(1, '\x01').append(facts.sender);
  const auto found = streams.find(key);
  return found == streams.end() ? nullptr : &found->second;
}

// The MsgSeqNum rules: epochs, gaps, numbers too low, resends, SequenceResets.
void SessionAnalyzer::State::number(Row row, const MessageFacts& facts, StreamState& state) {
  Stream& out = stream(state);
  const bool poss_dup = is_yes(facts.poss_dup);
  if (poss_dup) ++out.poss_dups;
  if (is_yes(facts.poss_resend)) ++out.poss_resends;
  const std::optional<std::uint64_t> seq = whole_number(facts.msg_seq_num);
  const std::optional<std::uint64_t> new_seq_no = whole_number(facts.new_seq_no);
  if (facts.msg_type == "4" && !is_yes(facts.gap_fill)) {
    // A reset: its own number means nothing; the numbering goes on from NewSeqNo.
    if (new_seq_no) {
      out.sequence_resets.push_back({row, *new_seq_no, false});
      state.expected = *new_seq_no;
      state.started = true;
    }
    return;
  }
  if (!seq) return;
  out.first_seq = std::min(out.first_seq.value_or(*seq), *seq);
  out.last_seq = std::max(out.last_seq.value_or(*seq), *seq);
  const bool new_epoch = facts.msg_type == "A" && (is_yes(facts.reset_seq_num) || *seq == 1);
  if (new_epoch) {
    state.seq_rows.clear();
    state.expected = *seq + 1;
    state.started = true;
  } else if (!state.started) {
    // A log may begin in the middle of a session: its first number is taken as it comes.
    state.expected = *seq + 1;
    state.started = true;
  } else if (*seq > state.expected) {
    if (!poss_dup) {
      state.unconfirmed_gaps.push_back(out.gaps.size());
      out.gaps.push_back({row, state.expected, *seq, false});
      state.expected = *seq + 1;
    }
  } else if (*seq == state.expected) {
    ++state.expected;
  } else if (!poss_dup) {
    out.too_low.push_back({row, state.expected, *seq});
  }
  if (facts.msg_type == "4" && new_seq_no) {
    out.sequence_resets.push_back({row, *new_seq_no, true});
    state.expected = std::max(state.expected, *new_seq_no);
  }
  state.seq_rows.set(*seq, row);
}

// A ResendRequest asks the other side again for what it missed, and a Logout may name what it
// missed: the gaps of the other side's stream they cover were lost on the wire.
void SessionAnalyzer::State::confirm_gaps(const MessageFacts& facts, StreamState* opposite) {
  if (opposite == nullptr || opposite->unconfirmed_gaps.empty()) return;
  Stream& other = stream(*opposite);
  const auto covered = [&](const Gap& gap) {
    if (facts.msg_type == "5") return names_number(facts.text, gap.expected) || names_number(facts.text, gap.received);
    const std::optional<std::uint64_t> begin = whole_number(facts.begin_seq_no);
    const std::optional<std::uint64_t> end = whole_number(facts.end_seq_no);
    if (!begin || !end) return false;
    const bool to_infinity = *end == 0 || (before_fix_4_3(facts.begin_string) && *end == OLD_INFINITY);
    return *begin < gap.received && (to_infinity || *end >= gap.expected);
  };
  std::erase_if(opposite->unconfirmed_gaps, [&](std::size_t index) {
    Gap& gap = other.gaps[index];
    gap.confirmed = covered(gap);
    return gap.confirmed;
  });
}

// What a reject refers to: by RefSeqNum the latest message of that number the other side sent
// in its current numbering, else by the business id or ClOrdID the latest request carrying it.
void SessionAnalyzer::State::reject(Row row, const MessageFacts& facts, StreamState* opposite) {
  const std::optional<RejectReference> reference = reject_reference(facts);
  if (!reference) return;
  const std::string_view type = facts.msg_type;
  std::optional<Row> refers_to;
  if (opposite != nullptr) {
    switch (*reference) {
      case RejectReference::ref_seq_num:
        if (const std::optional<std::uint64_t> ref_seq_num = whole_number(facts.ref_seq_num)) {
          refers_to = opposite->seq_rows.get(*ref_seq_num);
        }
        break;
      case RejectReference::business_ref_id:
        if (const IdRows* rows = opposite->find_id(facts.business_ref_id)) refers_to = row_or_none(rows->latest);
        break;
      case RejectReference::cancel_request:
        if (const IdRows* rows = opposite->find_id(facts.client_order_id)) {
          refers_to = row_or_none(rows->latest_cancel_request);
        }
        break;
      case RejectReference::order_request:
        if (const IdRows* rows = opposite->find_id(facts.client_order_id)) {
          refers_to = row_or_none(rows->latest_order_request);
        }
        break;
    }
  }
  const std::string_view reason = !facts.reason_description.empty() ? facts.reason_description : facts.text;
  summary.rejects.push_back({row, std::string(parser::time_of_day(facts.sending_time)), std::string(type),
                             std::string(facts.reason_code), std::string(reason), std::string(facts.text), refers_to});
}

void SessionAnalyzer::State::latency(Row row, const MessageFacts& facts, const Moment& time, StreamState& state,
                                     StreamState* opposite) {
  if (!time.known() || facts.client_order_id.empty()) return;
  const std::string_view type = facts.msg_type;
  if (type == "D") {
    IdRows& own = state.id_rows(facts.client_order_id);
    own.open_order = row;
    own.open_order_time = time;
    own.acked = false;
  }
  if (type == "F") {
    IdRows& own = state.id_rows(facts.client_order_id);
    own.open_cancel = row;
    own.open_cancel_time = time;
  }
  if (opposite == nullptr || (type != "8" && type != "9")) return;
  IdRows* request = opposite->find_id(facts.client_order_id);
  if (request == nullptr) return;
  if (type == "8" && request->open_order != NO_ROW) {
    const std::optional<std::int64_t> ns = elapsed(request->open_order_time, time);
    if (!request->acked && ns) summary.latencies.ack.push_back({request->open_order, row, *ns});
    request->acked = true;
    // Filled: the order's answers are all measured.
    if (is_fill(facts)) {
      if (ns) summary.latencies.fill.push_back({request->open_order, row, *ns});
      request->open_order = NO_ROW;
    }
  }
  if (((type == "8" && facts.exec_type == "4") || type == "9") && request->open_cancel != NO_ROW) {
    if (const std::optional<std::int64_t> ns = elapsed(request->open_cancel_time, time)) {
      summary.latencies.cancel.push_back({request->open_cancel, row, *ns});
    }
    request->open_cancel = NO_ROW;
  }
}

void SessionAnalyzer::State::remember_ids(Row row, const MessageFacts& facts, StreamState& state) {
  if (facts.client_order_id.empty()) return;
  IdRows& rows = state.id_rows(facts.client_order_id);
  rows.latest = row;
  const std::string_view type = facts.msg_type;
  if (type == "D" || type == "F" || type == "G") rows.latest_order_request = row;
  if (type == "F" || type == "G") rows.latest_cancel_request = row;
}

// Silences against the stream's HeartBtInt, and TestRequests with the Heartbeats that answer them.
void SessionAnalyzer::State::heartbeats(Row row, const MessageFacts& facts, const Moment& time, StreamState& state,
                                        StreamState* opposite) {
  Stream& out = stream(state);
  if (facts.msg_type == "A") {
    if (const std::optional<std::uint64_t> interval = whole_number(facts.heart_bt_int)) out.heart_bt_int = interval;
  }
  if (!time.known()) return;
  const std::optional<std::int64_t> since_last = elapsed(state.last_time, time);
  if (state.last_timed_row && since_last) {
    const Silence silence{row, *state.last_timed_row, *since_last};
    if (!out.longest_silence || silence.ns > out.longest_silence->ns) out.longest_silence = silence;
    if (out.heart_bt_int && *out.heart_bt_int > 0) {
      // The interval plus a fifth of it, and at least a second, for the time a message takes.
      const std::int64_t interval_ns = heartbeat_interval_ns(*out.heart_bt_int);
      const std::int64_t allowed_ns = interval_ns + std::max<std::int64_t>(interval_ns / 5, 1'000'000'000);
      if (silence.ns > allowed_ns) out.silences.push_back(silence);
    }
  }
  state.last_timed_row = row;
  state.last_time = time;
  if (facts.msg_type == "1" && !facts.test_req_id.empty()) {
    state.pending_test_requests[std::string(facts.test_req_id)] = {out.test_requests.size(), time};
    // Late until answered in time.
    out.test_requests.push_back({.row = row, .test_req_id = std::string(facts.test_req_id), .late = true});
  }
  if (facts.msg_type == "0" && !facts.test_req_id.empty() && opposite != nullptr) {
    const auto pending = opposite->pending_test_requests.find(facts.test_req_id);
    if (pending != opposite->pending_test_requests.end()) {
      Stream& requester = stream(*opposite);
      TestRequest& request = requester.test_requests[pending->second.index];
      request.answered_by = row;
      request.round_trip_ns = elapsed(pending->second.time, time);
      const std::int64_t interval_ns = heartbeat_interval_ns(requester.heart_bt_int.value_or(0));
      request.late = requester.heart_bt_int.has_value() && request.round_trip_ns && *request.round_trip_ns > interval_ns;
      opposite->pending_test_requests.erase(pending);
    }
  }
}

SessionAnalyzer::SessionAnalyzer() : state_(std::make_unique<State>()) {}
SessionAnalyzer::~SessionAnalyzer() = default;

void SessionAnalyzer::add(Row row, const parser::FixMessage& message, std::optional<std::int64_t> received_ns) {
  add(row, facts_of(message), received_ns);
}

void SessionAnalyzer::add(Row row, const MessageFacts& facts, std::optional<std::int64_t> received_ns) {
  State& s = *state_;
  ++s.summary.messages;
  StreamState& state = s.stream_of(facts);
  Stream& out = s.stream(state);
  ++out.messages;
  const std::optional<std::int64_t> time = sending_time_ns(facts.sending_time);
  if (time) {
    if (!out.first_time_ns) out.first_time_ns = time;
    out.last_time_ns = time;
  }
  s.number(row, facts, state);
  StreamState* opposite = s.opposite_of(facts);
  if (facts.msg_type == "2") {
    const std::optional<std::uint64_t> begin = whole_number(facts.begin_seq_no);
    const std::optional<std::uint64_t> end = whole_number(facts.end_seq_no);
    if (begin && end) out.resend_requests.push_back({row, *begin, *end});
  }
  if (facts.msg_type == "2" || facts.msg_type == "5") s.confirm_gaps(facts, opposite);
  s.reject(row, facts, opposite);
  const Moment moment{time, received_ns};
  s.latency(row, facts, moment, state, opposite);
  s.remember_ids(row, facts, state);
  s.heartbeats(row, facts, moment, state, opposite);
  if (facts.msg_type == "A" || facts.msg_type == "5") {
    out.logons_and_logouts.push_back({row, std::string(facts.msg_type), std::string(facts.text)});
  }
}

SessionSummary SessionAnalyzer::summary_so_far() const { return state_->summary; }

SessionSummary SessionAnalyzer::finish() {
  SessionSummary summary = std::move(state_->summary);
  state_ = std::make_unique<State>();
  return summary;
}

}  // namespace tagwright::session
