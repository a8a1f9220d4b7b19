/*
 * Lists the positions of the messages the timeline shows, in ascending order, leaving out each one
 * whose type is in SKIPPED_MSG_TYPES when skipping is asked for.
 */
#include "components/timeline/visible_rows.h"

#include <algorithm>

namespace tagwright::components::timeline {

bool is_skipped_msg_type(std::string_view msg_type) {
  return std::find(SKIPPED_MSG_TYPES.begin(), SKIPPED_MSG_TYPES.end(), msg_type) != SKIPPED_MSG_TYPES.end();
}

std::vector<std::size_t> visible_rows(const logstore::LogRows& messages, bool skip_heartbeats) {
  std::vector<std::size_t> rows;
  // Reserved for the largest case, where nothing is skipped.
  rows.reserve(messages.size());
  for (std::size_t i = 0; i < messages.size(); ++i) {
    if (skip_heartbeats && is_skipped_msg_type(messages.msg_type(i))) continue;
    rows.push_back(i);
  }
  return rows;
}

}  // namespace tagwright::components::timeline
