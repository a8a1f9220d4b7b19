/*
 * Tests a type against SKIPPED_MSG_TYPES with an exact comparison of the whole string.
 */
#include "components/timeline/skipped_types.h"

#include <algorithm>

namespace tagwright::components::timeline {

bool is_skipped_msg_type(std::string_view msg_type) {
  return std::find(SKIPPED_MSG_TYPES.begin(), SKIPPED_MSG_TYPES.end(), msg_type) != SKIPPED_MSG_TYPES.end();
}

}  // namespace tagwright::components::timeline
