#include "parser/whitespace.h"

namespace tagwright::parser {
namespace {

constexpr bool is_ascii_whitespace(unsigned char c) { return c == ' ' || (c >= 0x09 && c <= 0x0D); }

unsigned char byte_at(std::string_view text, std::size_t i) { return static_cast<unsigned char>(text[i]); }

// The size of the multi-byte whitespace character encoded by the three bytes
// b0 b1 b2 (U+1680, U+2000..U+200A, U+2028, U+2029, U+202F, U+205F, U+3000), or 0.
std::size_t three_byte_whitespace(unsigned char b0, unsigned char b1, unsigned char b2) {
  bool space = (b0 == 0xE1 && b1 == 0x9A && b2 == 0x80) ||
               (b0 == 0xE2 && b1 == 0x80 && ((b2 >= 0x80 && b2 <= 0x8A) || b2 == 0xA8 || b2 == 0xA9 || b2 == 0xAF)) ||
               (b0 == 0xE2 && b1 == 0x81 && b2 == 0x9F) || (b0 == 0xE3 && b1 == 0x80 && b2 == 0x80);
  return space ? 3 : 0;
}

// U+0085 and U+00A0.
bool two_byte_whitespace(unsigned char b0, unsigned char b1) { return b0 == 0xC2 && (b1 == 0x85 || b1 == 0xA0); }

// The size of the whitespace character at the start of `text`, or 0.
std::size_t first_whitespace(std::string_view text) {
  if (text.empty()) return 0;
  unsigned char b0 = byte_at(text, 0);
  if (b0 < 0x80) return is_ascii_whitespace(b0) ? 1 : 0;
  if (text.size() >= 2 && two_byte_whitespace(b0, byte_at(text, 1))) return 2;
  if (text.size() >= 3) return three_byte_whitespace(b0, byte_at(text, 1), byte_at(text, 2));
  return 0;
}

// The size of the whitespace character at the end of `text`, or 0. Matching the
// bytes backwards agrees with decoding forwards: every sequence matched starts with a
// lead byte, which can never be the continuation of a character before it.
std::size_t last_whitespace(std::string_view text) {
  std::size_t n = text.size();
  if (n == 0) return 0;
  unsigned char last = byte_at(text, n - 1);
  if (last < 0x80) return is_ascii_whitespace(last) ? 1 : 0;
  if (n >= 2 && two_byte_whitespace(byte_at(text, n - 2), last)) return 2;
  if (n >= 3) return three_byte_whitespace(byte_at(text, n - 3), byte_at(text, n - 2), last);
  return 0;
}

}  // namespace

std::size_t leading_whitespace_size(std::string_view text) {
  std::size_t trimmed = 0;
  while (std::size_t n = first_whitespace(text.substr(trimmed))) trimmed += n;
  return trimmed;
}

std::size_t trailing_whitespace_size(std::string_view text) {
  std::size_t trimmed = 0;
  while (std::size_t n = last_whitespace(text.substr(0, text.size() - trimmed))) trimmed += n;
  return trimmed;
}

std::string_view trim_whitespace(std::string_view text) {
  text.remove_prefix(leading_whitespace_size(text));
  text.remove_suffix(trailing_whitespace_size(text));
  return text;
}

}  // namespace tagwright::parser
