/*
 * Builds a histogram of messages over time: one pass finds the earliest and latest readable times,
 * equal buckets are laid out from the earliest, and a second pass counts each timed row in its
 * bucket as session-level or application.
 */
#include "session/message_rate.h"

#include <algorithm>

namespace tagwright::session {

MessageRate message_rate(const std::vector<std::int64_t>& times, const std::vector<bool>& session_level,
                         std::size_t most) {
  std::int64_t low = std::numeric_limits<std::int64_t>::max();
  std::int64_t high = NO_TIME;
  for (std::int64_t ns : times) {
    if (ns == NO_TIME) continue;
    low = std::min(low, ns);
    high = std::max(high, ns);
  }
  MessageRate rate;
  if (high == NO_TIME || most == 0) return rate;
  // The span counts both ends: one time alone spans 1 ns. Times lie from 1824 to 2115, so the
  // span fits 64 bits.
  const auto span = static_cast<std::uint64_t>(high - low) + 1;
  // Width is the span divided by most, rounded up, and count is the span divided by width, rounded
  // up, so count never exceeds most: a 10 ns span with most 4 gives width 3 and 4 buckets.
  const std::uint64_t width = (span + most - 1) / most;
  const std::uint64_t count = (span + width - 1) / width;
  rate.width_ns = static_cast<std::int64_t>(width);
  rate.buckets.resize(count);
  for (std::uint64_t i = 0; i < count; ++i) rate.buckets[i].start_ns = low + static_cast<std::int64_t>(i * width);
  for (std::size_t row = 0; row < times.size(); ++row) {
    if (times[row] == NO_TIME) continue;
    // A time t lands in bucket (t - low) / width, which stays below count because t - low is at
    // most span - 1.
    RateBucket& bucket = rate.buckets[static_cast<std::uint64_t>(times[row] - low) / width];
    if (row < session_level.size() && session_level[row]) {
      ++bucket.session;
    } else {
      ++bucket.application;
    }
    if (!bucket.first_row) bucket.first_row = row;
  }
  return rate;
}

}  // namespace tagwright::session
