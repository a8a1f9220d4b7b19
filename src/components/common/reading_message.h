#pragma once

// What the timeline's row and the detail panel show of a message whose text is long while it is
// being read off the UI thread.

#include <string_view>

namespace tagwright::components::common {

inline constexpr std::string_view READING_MESSAGE = "Reading the message\u2026";

}  // namespace tagwright::components::common
