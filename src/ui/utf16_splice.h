#pragma once

// The page counts a text's length and positions in UTF-16 code units; the program holds the text
// as UTF-8. These translate the page's edits of a value into edits of the program's copy.

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace tagwright::ui {

// The byte offset in `utf8` of the position `units` UTF-16 code units from `from` (a byte offset
// at a character boundary). None when the text ends first or the position falls between the two
// halves of a surrogate pair (inside a 4-byte sequence).
std::optional<std::size_t> utf8_offset_of_utf16(std::string_view utf8, std::size_t from, std::size_t units);

// Replaces `removed` UTF-16 code units from UTF-16 position `start` by `inserted`, in place.
// False, leaving `utf8` unchanged, when the range does not lie within the text on character
// boundaries.
bool apply_utf16_splice(std::string& utf8, std::size_t start, std::size_t removed, std::string_view inserted);

// The length of `utf8` in UTF-16 code units.
std::size_t utf16_length(std::string_view utf8);

}  // namespace tagwright::ui
