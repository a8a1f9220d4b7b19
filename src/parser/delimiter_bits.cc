#include "parser/delimiter_bits.h"

#include <algorithm>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tagwright::parser::detail {

void DelimiterBits::mark(std::string_view text) { mark_as<false>(text); }

void DelimiterBits::mark_bars_and_soh(std::string_view text) { mark_as<true>(text); }

template <bool soh_too>
void DelimiterBits::mark_as(std::string_view text) {
  size_ = text.size();
  const std::size_t count = (size_ + 63) / 64;
  if (words_.size() < count) words_.resize(count);
  const char* s = text.data();
  std::size_t i = 0;
  std::size_t bar_count = 0;
#if defined(__SSE2__)
  const __m128i bar = _mm_set1_epi8('|');
  const __m128i soh = _mm_set1_epi8('\x01');
  const __m128i equals = _mm_set1_epi8('=');
  // A word's bits are gathered in registers, sixteen bytes at a time while they last; its
  // "|" are counted in the same registers (each lane's count of at most four, summed).
  for (std::size_t word = 0; word < count; ++word) {
    std::uint64_t bars = 0;
    std::uint64_t equal_signs = 0;
    __m128i lanes = _mm_setzero_si128();
    for (int shift = 0; shift < 64 && i + 16 <= size_; shift += 16, i += 16) {
      const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
      __m128i is_bar = _mm_cmpeq_epi8(bytes, bar);
      if constexpr (soh_too) is_bar = _mm_or_si128(is_bar, _mm_cmpeq_epi8(bytes, soh));
      lanes = _mm_sub_epi8(lanes, is_bar);
      bars |= std::uint64_t{static_cast<std::uint16_t>(_mm_movemask_epi8(is_bar))} << shift;
      equal_signs |= std::uint64_t{static_cast<std::uint16_t>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, equals)))}
                     << shift;
    }
    words_[word] = {bars, equal_signs};
    const __m128i sums = _mm_sad_epu8(lanes, _mm_setzero_si128());
    bar_count += static_cast<std::size_t>(_mm_cvtsi128_si32(sums) + _mm_extract_epi16(sums, 4));
  }
#else
  std::fill_n(words_.begin(), count, Word{0, 0});
#endif
  // The last bytes one at a time: a sixteen-byte read could leave the text's memory.
  for (; i < size_; ++i) {
    Word& word = words_[i / 64];
    const bool is_bar = s[i] == '|' || (soh_too && s[i] == '\x01');
    word.bars |= std::uint64_t{is_bar} << (i % 64);
    word.equals |= std::uint64_t{s[i] == '='} << (i % 64);
    bar_count += is_bar ? 1 : 0;
  }
  bar_count_ = bar_count;
}

}  // namespace tagwright::parser::detail
