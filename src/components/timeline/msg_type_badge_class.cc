/*
 * Maps a MsgType to a badge colour class through a fixed table, with blue for every type the table
 * does not list.
 */
#include "components/timeline/msg_type_badge_class.h"

#include <array>
#include <utility>

namespace tagwright::components::timeline {

namespace {

constexpr std::array<std::pair<std::string_view, std::string_view>, 10> BADGE_BY_MSG_TYPE = {{
    {"A", "badge-green"},   // Logon
    {"8", "badge-green"},   // ExecutionReport
    {"5", "badge-red"},     // Logout
    {"9", "badge-red"},     // OrderCancelReject
    {"3", "badge-red"},     // Reject
    {"0", "badge-gray"},    // Heartbeat
    {"1", "badge-gray"},    // TestRequest
    {"D", "badge-orange"},  // NewOrderSingle
    {"F", "badge-orange"},  // OrderCancelRequest
    {"G", "badge-orange"},  // OrderCancelReplaceRequest
}};

}  // namespace

std::string_view msg_type_badge_class(std::string_view msg_type) {
  // A linear scan of ten entries returns the first exact match.
  for (const auto& [type, badge] : BADGE_BY_MSG_TYPE) {
    if (type == msg_type) return badge;
  }
  // This is reached by any unlisted type, the empty one included.
  return "badge-blue";
}

}  // namespace tagwright::components::timeline
