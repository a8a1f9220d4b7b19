#pragma once

#include <cstddef>
#include <cstdint>
#include <limits>
#include <optional>
#include <vector>

#include "session/session_summary.h"

namespace tagwright::session {

// A row without a readable SendingTime, in a list of times by row.
inline constexpr std::int64_t NO_TIME = std::numeric_limits<std::int64_t>::min();

// The messages sent in [start_ns, start_ns + width): session-level (Logon, Heartbeat, ResendRequest
// …) and application messages apart, and the first row among them.
struct RateBucket {
  std::int64_t start_ns = 0;
  std::uint64_t session = 0;
  std::uint64_t application = 0;
  std::optional<Row> first_row{};
  std::uint64_t total() const { return session + application; }
  friend bool operator==(const RateBucket&, const RateBucket&) = default;
};

// The log's time span cut into buckets of equal width.
struct MessageRate {
  std::int64_t width_ns = 0;
  std::vector<RateBucket> buckets;
  friend bool operator==(const MessageRate&, const MessageRate&) = default;
};

// Counts the messages by time: `times[row]` is row's SendingTime (NO_TIME: not counted) and
// `session_level[row]` whether it is a session-level message. The span from the earliest to the
// latest time is cut into at most `most` buckets of a whole number of nanoseconds each, as few as
// that width needs; the last bucket holds the latest time. No buckets without a time.
MessageRate message_rate(const std::vector<std::int64_t>& times, const std::vector<bool>& session_level,
                         std::size_t most);

}  // namespace tagwright::session
