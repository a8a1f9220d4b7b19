#pragma once

#include <string_view>

namespace tagwright::components::detail {

// The colour class of a field's tag badge in the detail table: the session header and trailer
// slate, MsgType orange, the parties blue, times teal, the instrument purple, order terms green,
// execution state yellow, every other tag slate. The tag is compared as written, whole and exact.
std::string_view tag_badge_class(std::string_view tag);

}  // namespace tagwright::components::detail
