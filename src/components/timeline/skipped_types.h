#pragma once

#include <array>
#include <string_view>

namespace tagwright::components::timeline {

// The message types " Skip heartbeats" hides: Heartbeat and Logon. TestRequest ("1") stays.
inline constexpr std::array<std::string_view, 2> SKIPPED_MSG_TYPES = {"0", "A"};

// True when " Skip heartbeats" hides a message of this type: the type is exactly "0" or "A".
// Padded or longer types ("00", "A ") are never hidden.
bool is_skipped_msg_type(std::string_view msg_type);

}  // namespace tagwright::components::timeline
