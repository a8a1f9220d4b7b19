#pragma once

#include <string>
#include <string_view>

namespace tagwright::components::detail {

// What a message's line prefix says, as the detail panel shows it above the fields: "Received
// 09:00:00.446, IN" (the time of day as the log writes it, the direction when the prefix states
// one). Empty when the prefix holds no time stamp.
std::string received_line(std::string_view line_prefix);

}  // namespace tagwright::components::detail
