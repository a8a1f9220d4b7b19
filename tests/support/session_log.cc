/*
 * Writes interleaved FIX 4.4 sessions and records, row by row, what it planted in them. run opens
 * every session with a Logon from each side. It then draws sessions from a seeded mt19937 and
 * writes one order's whole exchange per draw, until each session has used its orders_per_session.
 * Every message goes through send, which advances the session clock, takes the MsgSeqNum, fills in
 * BodyLength and CheckSum, and appends the text. The row number send returns is what the gaps,
 * rejects and latencies record.
 */
#include "session_log.h"

#include <cstdio>
#include <random>

namespace tagwright::test_support {

namespace {

using session::Row;

// The session clock counts nanoseconds; these scale microsecond and millisecond draws onto it.
constexpr std::int64_t US = 1'000;
constexpr std::int64_t MS = 1'000'000;

// One session: the buy side and the venue, each with its own MsgSeqNum and a shared clock.
struct Party {
  std::string comp_id;
  std::uint64_t next_seq = 1;
};

class Writer {
 public:
  // Only a reference to the options is kept, so they must outlive the Writer, as they do inside
  // session_log.
  explicit Writer(const SessionLogOptions& options) : options_(options), random_(options.seed) {}

  SessionLog run() {
    const std::size_t n = options_.sessions;
    sessions_.resize(n);
    for (std::size_t k = 0; k < n; ++k) {
      Session& s = sessions_[k];
      s.buy_side.comp_id = "BUYSIDE_ALGO_ENGINE_" + std::to_string(k + 1);
      s.venue.comp_id = "VENUE_GATEWAY_" + std::to_string(k + 1);
      // A fixed number of days plus 09:00, one minute later for each session, in nanoseconds. Only
      // the time of day is printed, so session 2 starts at 09:02:00.
      s.clock_ns = (20'802LL * 86'400 + 9 * 3'600 + static_cast<std::int64_t>(k) * 60) * 1'000'000'000;
      s.orders_left = options_.orders_per_session;
      send(s, true, "A", "98=0|108=30|141=Y");
      send(s, false, "A", "98=0|108=30|141=Y");
    }
    // Sessions take turns at random, an order's whole life at a time.
    std::size_t open = n;
    // A draw that lands on a finished session is simply drawn again; open falls by one as each
    // session writes its last order.
    while (open > 0) {
      Session& s = sessions_[random_() % n];
      if (s.orders_left == 0) continue;
      order(s);
      if (--s.orders_left == 0) --open;
    }
    log_.messages = rows_;
    return std::move(log_);
  }

 private:
  struct Session {
    Party buy_side;
    Party venue;
    std::int64_t clock_ns = 0;
    std::size_t orders_left = 0;
    std::size_t order_number = 0;
  };
  struct Sent {
    Row row;
    std::uint64_t seq;
  };

  // An integer in [low, high] with both ends included: between(1, 3) gives 1, 2 or 3.
  std::int64_t between(std::int64_t low, std::int64_t high) {
    return low + static_cast<std::int64_t>(random_() % static_cast<std::uint64_t>(high - low + 1));
  }

  // One message from the buy side (`from_buy_side`) or the venue, `after_ns` after the last.
  Sent send(Session& s, bool from_buy_side, const std::string& type, const std::string& body, std::int64_t after_ns = 0,
            std::uint64_t seq = 0) {
    Party& from = from_buy_side ? s.buy_side : s.venue;
    Party& to = from_buy_side ? s.venue : s.buy_side;
    s.clock_ns += after_ns;
    // A nonzero seq is written as given and leaves next_seq unchanged; the gap fill relies on
    // this.
    if (seq == 0) seq = from.next_seq++;
    const std::int64_t seconds = s.clock_ns / 1'000'000'000;
    // The fraction of the second: a clock at 09:00:00.250000400 gives 250000.
    const std::int64_t micros = s.clock_ns / US % 1'000'000;
    char time[40];
    std::snprintf(time, sizeof time, "20261215-%02d:%02d:%02d.%06d", int(seconds / 3600 % 24), int(seconds / 60 % 60),
                  int(seconds % 60), int(micros));
    // time + 9 skips the 9 characters of "20261215-", leaving the time of day after the fixed
    // date.
    if (options_.line_prefix && rows_ > 0) {
      log_.text += "2026-12-15 ";
      log_.text += std::string_view(time + 9);
      log_.text += from_buy_side ? " INFO  [FIX.OUT] " : " INFO  [FIX.IN] ";
    }
    // BodyLength counts from 35= through the delimiter before 10=. '|' and SOH are both one byte,
    // so the count still holds after the swap.
    std::string fields = "35=" + type + "|49=" + from.comp_id + "|56=" + to.comp_id + "|34=" + std::to_string(seq) +
                         "|52=" + time + (body.empty() ? "" : "|" + body) + "|";
    std::string message = "8=FIX.4.4|9=" + std::to_string(fields.size()) + "|" + fields;
    unsigned sum = 0;
    // Delimiters are swapped before summing, so the checksum covers the bytes as written. For
    // example, a sum of 1234 gives 1234 % 256 = 210, printed as "210".
    for (char& c : message) {
      if (c == '|') c = options_.delimiter;
      sum += static_cast<unsigned char>(c);
    }
    char checksum[8];
    std::snprintf(checksum, sizeof checksum, "%03u", sum % 256);
    log_.text += message;
    log_.text += "10=";
    log_.text += checksum;
    log_.text += options_.delimiter;
    log_.text += '\n';
    return {rows_++, seq};
  }

  // Numbers skipped by one side before its next message; the other side notices at that message,
  // and half the time asks for them again and gets a gap fill.
  void gap(Session& s, bool from_buy_side) {
    Party& from = from_buy_side ? s.buy_side : s.venue;
    // expected is the number the receiver awaits and received is the one it sees: next_seq 7 plus
    // a skip of 2 puts 9 on the heartbeat.
    const std::uint64_t expected = from.next_seq;
    from.next_seq += static_cast<std::uint64_t>(between(1, 3));
    const std::uint64_t received = from.next_seq;
    const Sent at = send(s, from_buy_side, "0", "", between(1, 500) * MS);
    const bool asked = random_() % 2 == 0;
    log_.gaps[{from.comp_id, (from_buy_side ? s.venue : s.buy_side).comp_id}].push_back(
        {at.row, expected, received, asked});
    if (!asked) return;
    send(s, !from_buy_side, "2", "7=" + std::to_string(expected) + "|16=0", between(100, 900) * US);
    // The gap fill carries 34=expected with PossDupFlag, and a NewSeqNo one past the heartbeat, so
    // 7 and 9 give 34=7 and 36=10.
    send(s, from_buy_side, "4", "43=Y|123=Y|36=" + std::to_string(received + 1), between(100, 900) * US, expected);
  }

  void order(Session& s) {
    // Takes the four characters after "BUYSIDE_", so orders are named "ALGO-0", "ALGO-1" and so
    // on.
    const std::string id = s.buy_side.comp_id.substr(8, 4) + "-" + std::to_string(s.order_number++);
    const std::string order_fields = "11=" + id + "|55=MSFT|54=1|38=100|40=2|44=412.5|60=20261215-09:00:00";
    if (random_() % 8 == 0) send(s, random_() % 2 == 0, "0", "", between(1, 900) * MS);  // a heartbeat
    // kind picks the plot. Under 4 a gap comes first; under 10 the order is filled at once, which
    // includes the gap orders. Under 70 an ack is followed by a fill. Under 85 a cancel follows,
    // accepted below 80. Under 92 the venue's risk checks refuse it, under 96 it gets a session
    // reject, and above that a business reject.
    const unsigned kind = static_cast<unsigned>(random_() % 100);
    if (kind < 4) gap(s, kind < 2);
    const Sent d = send(s, true, "D", order_fields, between(10, 2000) * MS);
    const auto answer = [&](const std::string& type, const std::string& body, std::int64_t latency_ns) {
      return send(s, false, type, body, latency_ns).row;
    };
    const std::int64_t ack_ns = between(300, 60'000) * US;
    if (kind < 10) {
      // Filled at once: the fill is also the order's first answer.
      const Row fill = answer("8", "11=" + id + "|37=V" + id + "|150=F|39=2|32=100|31=412.5", ack_ns);
      log_.latencies.ack.push_back({d.row, fill, ack_ns});
      log_.latencies.fill.push_back({d.row, fill, ack_ns});
    } else if (kind < 70) {
      const Row ack = answer("8", "11=" + id + "|37=V" + id + "|150=0|39=0", ack_ns);
      const std::int64_t fill_after_ns = between(100, 200'000) * US;
      const Row fill = answer("8", "11=" + id + "|37=V" + id + "|150=F|39=2|32=100|31=412.5", fill_after_ns);
      log_.latencies.ack.push_back({d.row, ack, ack_ns});
      // The fill latency runs from the order, through the ack.
      log_.latencies.fill.push_back({d.row, fill, ack_ns + fill_after_ns});
    } else if (kind < 85) {
      // A cancel, accepted or refused.
      const Row ack = answer("8", "11=" + id + "|37=V" + id + "|150=0|39=0", ack_ns);
      log_.latencies.ack.push_back({d.row, ack, ack_ns});
      const std::string cancel_id = id + "-C";
      const Sent f = send(s, true, "F", "11=" + cancel_id + "|41=" + id + "|55=MSFT|54=1", between(1, 3000) * MS);
      const std::int64_t cancel_ns = between(200, 30'000) * US;
      if (kind < 80) {
        const Row done = answer("8", "11=" + cancel_id + "|41=" + id + "|150=4|39=4", cancel_ns);
        log_.latencies.cancel.push_back({f.row, done, cancel_ns});
      } else {
        const Row refused = answer("9", "11=" + cancel_id + "|41=" + id + "|39=2|434=1|102=1", cancel_ns);
        log_.latencies.cancel.push_back({f.row, refused, cancel_ns});
        log_.rejects.push_back({refused, "9", f.row});
      }
    } else if (kind < 92) {
      // Refused by the venue's risk checks: the report is the order's first answer.
      const Row refused = answer("8", "11=" + id + "|37=NONE|150=8|39=8|103=3|58=Price outside the collar", ack_ns);
      log_.latencies.ack.push_back({d.row, refused, ack_ns});
      log_.rejects.push_back({refused, "8", d.row});
    } else if (kind < 96) {
      // RefSeqNum is the order's own MsgSeqNum; this branch and the business reject record no ack
      // latency.
      const Row refused = answer("3", "45=" + std::to_string(d.seq) + "|371=44|372=D|373=6", ack_ns);
      log_.rejects.push_back({refused, "3", d.row});
    } else {
      const Row refused = answer("j", "379=" + id + "|372=D|380=4|58=Unknown security", ack_ns);
      log_.rejects.push_back({refused, "j", d.row});
    }
  }

  const SessionLogOptions& options_;
  std::mt19937 random_;
  std::vector<Session> sessions_;
  SessionLog log_;
  Row rows_ = 0;
};

}  // namespace

SessionLog session_log(const SessionLogOptions& options) { return Writer(options).run(); }

}  // namespace tagwright::test_support
