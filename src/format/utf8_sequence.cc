/*
 * Checks UTF-8 sequences against their well-formed byte ranges, and finds slice ends that never
 * split a sequence.
 */
#include "format/utf8_sequence.h"

namespace tagwright::format {

std::size_t utf8_sequence(std::string_view text, std::size_t& invalid) {
  auto byte = [&](std::size_t i) { return static_cast<unsigned char>(text[i]); };
  unsigned char lead = byte(0);
  std::size_t length = 0;
  // The second byte's range narrows for E0, ED, F0 and F4, which rules out overlong forms,
  // surrogates and code points above U+10FFFF.
  unsigned char low = 0x80, high = 0xBF;  // range of the second byte
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;  // no surrogates
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;  // nothing above U+10FFFF
  } else {
    // Bytes 0x80-0xC1 and 0xF5-0xFF never lead a sequence, so only that one byte is replaced.
    invalid = 1;
    return 0;
  }
  for (std::size_t i = 1; i < length; ++i) {
    // A text that ends early fails at the first missing byte: "E2 82" alone gives invalid 2.
    bool ok = i < text.size() && byte(i) >= (i == 1 ? low : 0x80) && byte(i) <= (i == 1 ? high : 0xBF);
    if (!ok) {
      invalid = i;
      return 0;
    }
  }
  return length;
}

std::size_t utf8_slice_end(std::string_view text, std::size_t at) {
  if (at >= text.size()) return text.size();
  const std::size_t earliest = at > 3 ? at - 3 : 0;
  std::size_t end = at;
  while (end > earliest && (static_cast<unsigned char>(text[end]) & 0xC0) == 0x80) --end;
  // When backing up reaches 0, the text starts with continuation bytes, so the cut stays at `at`.
  // A zero-length slice would keep a slicing loop from moving on.
  return end == 0 ? at : end;
}

}  // namespace tagwright::format
