#include "parser/soh_as_bar.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

namespace tagwright::parser::detail {

void copy_soh_as_bar(const char* in, std::size_t size, char* out) {
  std::size_t i = 0;
#if defined(__SSE2__)
  // Adding the distance from SOH to "|" where a byte is SOH: one compare, one and, one add.
  const __m128i soh = _mm_set1_epi8('\x01');
  const __m128i distance = _mm_set1_epi8('|' - '\x01');
  for (; i + 16 <= size; i += 16) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i));
    const __m128i replaced = _mm_add_epi8(bytes, _mm_and_si128(_mm_cmpeq_epi8(bytes, soh), distance));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), replaced);
  }
  // The last bytes as one sixteen-byte store ending at the text's end, over bytes already right.
  if (size >= 16 && i < size) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + size - 16));
    const __m128i replaced = _mm_add_epi8(bytes, _mm_and_si128(_mm_cmpeq_epi8(bytes, soh), distance));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + size - 16), replaced);
    return;
  }
#endif
  for (; i < size; ++i) out[i] = in[i] == '\x01' ? '|' : in[i];
}

}  // namespace tagwright::parser::detail
