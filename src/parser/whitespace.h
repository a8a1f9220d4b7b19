#pragma once

// Trimming by the Unicode White_Space property, read from UTF-8: U+0009 to U+000D,
// U+0020, U+0085, U+00A0, U+1680, U+2000 to U+200A, U+2028, U+2029, U+202F, U+205F
// and U+3000. Nothing else counts, whatever the locale: not U+001C to U+001F, not
// U+200B, not a byte that is not valid UTF-8.

#include <cstddef>
#include <string_view>

namespace tagwright::parser {

// How many bytes of whitespace `text` starts with.
std::size_t leading_whitespace_size(std::string_view text);

// How many bytes of whitespace `text` ends with.
std::size_t trailing_whitespace_size(std::string_view text);

// `text` without the whitespace at both ends (a view into `text`).
std::string_view trim_whitespace(std::string_view text);

}  // namespace tagwright::parser
