#pragma once

#include <cstddef>
#include <string_view>

namespace tagwright::format {

// The length of the well-formed UTF-8 sequence that starts `text` (lead byte >= 0x80), or 0 when
// there is none; then `invalid` is the length of the maximal invalid subsequence there (what one
// U+FFFD replaces, as the Unicode standard recommends).
std::size_t utf8_sequence(std::string_view text, std::size_t& invalid);

}  // namespace tagwright::format
