#pragma once

#include <cstddef>
#include <string_view>

namespace tagwright::format {

// The length of the well-formed UTF-8 sequence that starts `text` (lead byte >= 0x80), or 0 when
// there is none; then `invalid` is the length of the maximal invalid subsequence there (what one
// U+FFFD replaces, as the Unicode standard recommends).
std::size_t utf8_sequence(std::string_view text, std::size_t& invalid);

// Where to end a slice of `text` near `at` (at least 4) so that no UTF-8 sequence is cut in two:
// before the lead byte of a sequence `at` would cut (a sequence has at most three continuation
// bytes). Slices written out one after the other then read as the whole text would.
std::size_t utf8_slice_end(std::string_view text, std::size_t at);

}  // namespace tagwright::format
