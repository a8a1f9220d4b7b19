#pragma once

#include <cstdint>
#include <string>

namespace tagwright::format {

// What a log read by lines says of the lines that held no message: "1,204 other lines skipped",
// "1 other line skipped".
std::string other_lines_skipped(std::uint64_t lines);

}  // namespace tagwright::format
