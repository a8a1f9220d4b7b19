#include "ui/utf16_splice.h"

namespace tagwright::ui {

namespace {

// UTF-16 code units of the character a byte starts: 2 for a 4-byte sequence's lead byte (a
// surrogate pair), 0 for a continuation byte, 1 otherwise.
constexpr std::size_t units_of_byte(unsigned char byte) {
  if ((byte & 0xC0) == 0x80) return 0;
  return byte >= 0xF0 ? 2 : 1;
}

}  // namespace

std::optional<std::size_t> utf8_offset_of_utf16(std::string_view utf8, std::size_t from, std::size_t units) {
  std::size_t at = from;
  std::size_t counted = 0;
  const std::size_t size = utf8.size();
  while (counted < units) {
    if (at >= size) return std::nullopt;
    const std::size_t step = units_of_byte(static_cast<unsigned char>(utf8[at]));
    counted += step;
    ++at;
    while (at < size && units_of_byte(static_cast<unsigned char>(utf8[at])) == 0) ++at;
  }
  if (counted != units) return std::nullopt;  // between the halves of a pair
  return at;
}

bool apply_utf16_splice(std::string& utf8, std::size_t start, std::size_t removed, std::string_view inserted) {
  const auto begin = utf8_offset_of_utf16(utf8, 0, start);
  if (!begin) return false;
  const auto end = utf8_offset_of_utf16(utf8, *begin, removed);
  if (!end) return false;
  utf8.replace(*begin, *end - *begin, inserted);
  return true;
}

std::size_t utf16_length(std::string_view utf8) {
  std::size_t units = 0;
  for (const char c : utf8) units += units_of_byte(static_cast<unsigned char>(c));
  return units;
}

}  // namespace tagwright::ui
