#include "format/terminal_text.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <algorithm>
#include <array>
#include <bit>

#include "format/raw_text.h"
#include "format/utf8_sequence.h"

namespace tagwright::format {
namespace {

constexpr char HEX[] = "0123456789abcdef";

// Printable ASCII, written as it is.
constexpr auto PLAIN_ASCII = [] {
  std::array<bool, 256> plain{};
  for (int c = 0x20; c < 0x7F; ++c) plain[c] = true;
  return plain;
}();

bool is_c1(unsigned char c) { return c >= 0x80 && c <= 0x9F; }

// Where the run of printable ASCII from `i` ends. Sixteen bytes at a time where
// the processor has SSE2: a long value is mostly such a run.
std::size_t plain_run_end(std::string_view text, std::size_t i) {
  const char* s = text.data();
  const std::size_t n = text.size();
#if defined(__SSE2__)
  const __m128i space = _mm_set1_epi8(0x20);
  const __m128i del = _mm_set1_epi8(0x7F);
  for (; i + 16 <= n; i += 16) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
    // Signed, the bytes from 0x80 up are below the space too.
    const __m128i special = _mm_or_si128(_mm_cmplt_epi8(bytes, space), _mm_cmpeq_epi8(bytes, del));
    if (const int mask = _mm_movemask_epi8(special)) {
      return i + static_cast<std::size_t>(std::countr_zero(static_cast<unsigned>(mask)));
    }
  }
#endif
  while (i < n && PLAIN_ASCII[static_cast<unsigned char>(s[i])]) ++i;
  return i;
}

void append_byte_escape(std::string& out, unsigned char c) {
  const char escape[] = {'\\', 'x', HEX[c >> 4], HEX[c & 0xF]};
  out.append(escape, sizeof escape);
}

void append_code_point_escape(std::string& out, unsigned char c) {
  const char escape[] = {'\\', 'u', '{', HEX[c >> 4], HEX[c & 0xF], '}'};
  out.append(escape, sizeof escape);
}

}  // namespace

void append_terminal_text(std::string& out, std::string_view text) {
  std::size_t i = 0;
  while (i < text.size()) {
    const std::size_t run = plain_run_end(text, i);
    out.append(text.substr(i, run - i));
    if (run == text.size()) break;
    i = run;
    const auto c = static_cast<unsigned char>(text[i]);
    if (c == '\t') {
      out.push_back('\t');
      i += 1;
      continue;
    }
    if (c < 0x80) {
      append_byte_escape(out, c);
      i += 1;
      continue;
    }
    std::size_t invalid = 0;
    if (const std::size_t length = utf8_sequence(text.substr(i), invalid)) {
      const auto second = static_cast<unsigned char>(text[i + 1]);
      if (c == 0xC2 && is_c1(second)) {
        append_code_point_escape(out, second);
      } else {
        out.append(text.substr(i, length));
      }
      i += length;
      continue;
    }
    for (const char b : text.substr(i, invalid)) {
      if (is_c1(static_cast<unsigned char>(b))) {
        append_byte_escape(out, static_cast<unsigned char>(b));
      } else {
        out.push_back(b);
      }
    }
    i += invalid;
  }
}

void append_terminal_raw_text(std::string& out, const parser::FixMessage& message, std::size_t drain_size,
                              const std::function<void(std::string&)>& drain) {
  append_raw_text_as(out, message, [&](std::string& to, std::string_view text) {
    // A slice at a time, so that `to` never holds much more than drain_size.
    const std::size_t slice = std::max<std::size_t>(drain_size, 16);
    if (text.size() <= slice) {  // most texts: a tag, a name, a short value
      append_terminal_text(to, text);
      if (to.size() >= drain_size) drain(to);
      return;
    }
    while (!text.empty()) {
      const std::size_t end = utf8_slice_end(text, slice);
      append_terminal_text(to, text.substr(0, end));
      text.remove_prefix(end);
      if (to.size() >= drain_size) drain(to);
    }
  });
}

}  // namespace tagwright::format
