#include "parser/delimiter_bits.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstddef>
#include <random>
#include <string>
#include <string_view>

namespace tagwright::parser::detail {
namespace {

std::size_t naive_next(std::string_view text, char c, std::size_t from, std::size_t to) {
  std::size_t at = text.find(c, from);
  return at == std::string_view::npos || at > to ? to : at;
}

// Texts of every length around the sixteen-byte reads and the 64-bit words, marked by one
// DelimiterBits one after another, longest first, so that a word left over from a longer
// text would show: every answer agrees with a plain search.
TEST(DelimiterBits, FindsEveryBarAndEqualsSignAsAPlainSearchDoes) {
  std::mt19937 random(7);
  const char alphabet[] = {'|', '=', 'a', ' ', '\x01', '\xC2'};
  DelimiterBits bits;
  for (std::size_t size = 200; size-- > 0;) {
    std::string text(size, 'a');
    for (char& c : text) c = alphabet[random() % std::size(alphabet)];
    SCOPED_TRACE(text);
    bits.mark(text);
    EXPECT_EQ(bits.bar_count(), static_cast<std::size_t>(std::count(text.begin(), text.end(), '|')));
    for (std::size_t from = 0; from <= size; ++from) {
      ASSERT_EQ(bits.next_bar(from), naive_next(text, '|', from, size)) << from;
      for (std::size_t to : {from, from + 1, from + 17, from + 64, size}) {
        if (to < from || to > size) continue;
        ASSERT_EQ(bits.next_equals(from, to), naive_next(text, '=', from, to)) << from << " " << to;
      }
    }
  }
}

// Delimiters that fall on the last byte of a word and the first of the next, and a text
// with none at all.
TEST(DelimiterBits, FindsDelimitersOnWordEdges) {
  struct Case {
    std::string text;
    std::size_t from;
    std::size_t bar;
    std::size_t equals;  // searched up to the text's end
  };
  const Case cases[] = {
      {std::string(63, 'a') + "|", 0, 63, 64},
      {std::string(64, 'a') + "=|", 0, 65, 64},
      {std::string(64, 'a') + "=|", 65, 65, 66},
      {std::string(127, 'x') + "=" + std::string(70, 'y') + "|", 1, 198, 127},
      {std::string(300, 'z'), 0, 300, 300},
      {"", 0, 0, 0},
  };
  DelimiterBits bits;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text.size());
    bits.mark(c.text);
    EXPECT_EQ(bits.next_bar(c.from), c.bar);
    EXPECT_EQ(bits.next_equals(c.from, c.text.size()), c.equals);
  }
}

}  // namespace
}  // namespace tagwright::parser::detail
