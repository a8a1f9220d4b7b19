#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace tagwright::session {

// A SendingTime(52) as nanoseconds since 1970-01-01 UTC: "YYYYMMDD-HH:MM:SS" with an optional
// fraction of 1 to 9 digits after a ".". None for anything else (a field the time cannot be read
// from takes no part in latencies or silences).
std::optional<std::int64_t> sending_time_ns(std::string_view text);

}  // namespace tagwright::session
