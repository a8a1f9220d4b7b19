#pragma once

// Where the "|" and "=" of one message's text lie, as bits: one pass of sixteen-byte
// compares over the text, after which each field's "=" and ending "|" are found by
// counting zeros, however long its value. The words are kept between messages, so
// reading a log allocates only for its longest message.

#include <bit>
#include <cstddef>
#include <cstdint>
#include <string_view>
#include <vector>

namespace tagwright::parser::detail {

class DelimiterBits {
 public:
  // Marks the "|" and "=" of `text`, forgetting the last text's.
  void mark(std::string_view text);
  // The same, marking each SOH byte of `text` as a "|": for a text cut from a log, whose SOH
  // bytes become "|" in its record's text (see parse_messages.h).
  void mark_bars_and_soh(std::string_view text);

  // How many "|" the text has.
  std::size_t bar_count() const { return bar_count_; }

  // The first "|" at or after `from`, or the text's size when there is none.
  std::size_t next_bar(std::size_t from) const { return next(&Word::bars, from, size_); }
  // The first "=" in [from, to), or `to` when there is none; `to` <= the text's size.
  std::size_t next_equals(std::size_t from, std::size_t to) const { return next(&Word::equals, from, to); }

 private:
  // Bit i of a word stands for byte 64 * (the word's index) + i.
  struct Word {
    std::uint64_t bars;
    std::uint64_t equals;
  };

  std::size_t next(std::uint64_t Word::*kind, std::size_t from, std::size_t to) const {
    std::size_t index = from / 64;
    const std::size_t last = (to + 63) / 64;  // one past the last word that can hold `to - 1`
    if (index >= last) return to;
    std::uint64_t bits = words_[index].*kind & (~std::uint64_t{0} << (from % 64));
    while (bits == 0) {
      if (++index == last) return to;
      bits = words_[index].*kind;
    }
    const std::size_t at = index * 64 + static_cast<std::size_t>(std::countr_zero(bits));
    return at < to ? at : to;
  }

  template <bool soh_too>
  void mark_as(std::string_view text);

  std::vector<Word> words_;
  std::size_t size_ = 0;
  std::size_t bar_count_ = 0;
};

}  // namespace tagwright::parser::detail
