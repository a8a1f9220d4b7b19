#pragma once

// Where a FIX log is cut into messages, and which of its bytes are delimiters: the one set of
// boundary rules that parse_messages and the file index both follow (see parse_messages.h).
//
// Every rule here is local. A delimiter is any occurrence of the SOH byte, "\x01" or "^A" (they
// never overlap one another or an "8=FIX"). An "8=FIX" starts a message unless the text before it
// in its piece ends with a delimiter or "|" and one or more digits, as in "|58=FIXED": deciding
// that looks back only over digits. So a log may be cut anywhere an "8=FIX" starts a message, and
// the parts scanned on their own.

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <array>
#include <bit>
#include <cstddef>
#include <string_view>

namespace tagwright::parser {

inline constexpr std::string_view MESSAGE_BEGIN = "8=FIX";

// The length of the delimiter that starts at text[at] (SOH 1, "^A" 2, "\x01" 4), or 0.
inline std::size_t delimiter_size_at(std::string_view text, std::size_t at) {
  switch (text[at]) {
    case '\x01': return 1;
    case '^': return text.substr(at + 1).starts_with('A') ? 2 : 0;
    case '\\': return text.substr(at + 1).starts_with("x01") ? 4 : 0;
    default: return 0;
  }
}

// Whether the "8=FIX" at `at` starts a message, given that its piece (the text after the last cut)
// starts at `piece_start`, or at any earlier point after the last cut: the look back stops at the
// previous "8=FIX" anyway.
bool begins_message_at(std::string_view text, std::size_t piece_start, std::size_t at);

namespace detail {

// Bytes at which the scan must stop and look: the SOH byte, the first bytes of "\x01" and "^A",
// and the "F" of "8=FIX" (rarer in a log than the "8"). Everything else is plain content.
inline constexpr char CUT_STOP_CHARS[] = {'\x01', '\\', '^', 'F'};
inline constexpr auto CUT_STOP_BYTES = [] {
  std::array<bool, 256> stop{};
  for (char c : CUT_STOP_CHARS) stop[static_cast<unsigned char>(c)] = true;
  return stop;
}();

// The first stop byte in s[i, to), or `to`; with `stop_at_soh` false, the SOH byte does not stop
// the scan. Sixteen bytes at a time where the processor has SSE2: runs of plain content are most
// of a log.
template <bool stop_at_soh = true>
inline std::size_t next_cut_stop(const char* s, std::size_t i, std::size_t to) {
#if defined(__SSE2__)
  static_assert(sizeof CUT_STOP_CHARS == 4);
  // The patterns made once, outside the loop: built inside it they cost more than the compares.
  const __m128i stop0 = _mm_set1_epi8(CUT_STOP_CHARS[0]);
  const __m128i stop1 = _mm_set1_epi8(CUT_STOP_CHARS[1]);
  const __m128i stop2 = _mm_set1_epi8(CUT_STOP_CHARS[2]);
  const __m128i stop3 = _mm_set1_epi8(CUT_STOP_CHARS[3]);
  for (; i + 16 <= to; i += 16) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
    __m128i hits = _mm_or_si128(_mm_cmpeq_epi8(bytes, stop1),
                                _mm_or_si128(_mm_cmpeq_epi8(bytes, stop2), _mm_cmpeq_epi8(bytes, stop3)));
    if constexpr (stop_at_soh) hits = _mm_or_si128(hits, _mm_cmpeq_epi8(bytes, stop0));
    if (const int mask = _mm_movemask_epi8(hits)) {
      return i + static_cast<std::size_t>(std::countr_zero(static_cast<unsigned>(mask)));
    }
  }
#endif
  while (i < to && !(CUT_STOP_BYTES[static_cast<unsigned char>(s[i])] && (stop_at_soh || s[i] != '\x01'))) ++i;
  return i;
}

}  // namespace detail

// Walks text[from, to) in one pass, telling `cuts` what it finds, in text order:
//   bool keep_going(std::size_t at)            before each step; false stops the walk there
//   void content(std::size_t begin, std::size_t end)   plain bytes of the current piece
//   void delimiter(std::size_t at, std::size_t size)   a delimiter, to be read as "|"
//   void cut(std::size_t at)                   an "8=FIX" at `at` starts a message: the piece
//                                              before ends at `at` (its last content included the
//                                              "8=" at `at`); the next piece starts at at + 5
// `piece_start` is where the piece that is open at `from` started. Bytes of `text` past `to` may
// be read to decide on a byte before it: give `to` a few bytes short of the end of a text that is
// still growing (see CUT_LOOKAHEAD). Returns where the walk ended.
//
// With `soh` SohBytes::content the SOH byte is told as content instead, for a reader that takes it
// as a delimiter itself: the walk then stops only at the rare bytes that may start "\x01", "^A" or
// "8=FIX", and cuts exactly where it would otherwise.
inline constexpr std::size_t CUT_LOOKAHEAD = 3;

enum class SohBytes { delimiters, content };

template <SohBytes soh = SohBytes::delimiters, typename Cuts>
std::size_t walk_cuts(std::string_view text, std::size_t from, std::size_t to, std::size_t piece_start, Cuts& cuts) {
  const char* s = text.data();
  std::size_t i = from;
  while (i < to) {
    if (!cuts.keep_going(i)) return i;
    const std::size_t stop = detail::next_cut_stop<soh == SohBytes::delimiters>(s, i, to);
    cuts.content(i, stop);
    if (stop == to) return to;
    i = stop;
    if (std::size_t size = delimiter_size_at(text, i)) {
      cuts.delimiter(i, size);
      i += size;
    } else if (i >= piece_start + 2 && text.substr(i - 2).starts_with(MESSAGE_BEGIN) &&
               begins_message_at(text, piece_start, i - 2)) {
      cuts.cut(i - 2);
      i += MESSAGE_BEGIN.size() - 2;
      piece_start = i;
    } else {
      cuts.content(i, i + 1);
      i += 1;
    }
  }
  return i;
}

}  // namespace tagwright::parser
