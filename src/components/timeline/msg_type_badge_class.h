#pragma once

#include <string_view>

namespace tagwright::components::timeline {

// The colour class of a message's badge, chosen by its MsgType (tag 35) as written: session setup
// and fills green, rejects red, heartbeats and test requests grey, order entry orange, anything else
// (the empty type included) blue. The comparison is exact and case-sensitive over the whole text.
std::string_view msg_type_badge_class(std::string_view msg_type);

}  // namespace tagwright::components::timeline
