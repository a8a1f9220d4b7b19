#pragma once

// Where the "|" and "=" of one long message's text lie, found by searching the text each time
// they are asked for, holding nothing: marking them as bits (see delimiter_bits.h) would take a
// quarter of the text's size again. The same questions as DelimiterBits answers.

#include <algorithm>
#include <cstddef>
#include <cstring>
#include <string_view>

namespace tagwright::parser::detail {

class DelimiterScan {
 public:
  // Takes `text` (which must outlive the questions) and counts its "|".
  void mark(std::string_view text) {
    text_ = text;
    bar_count_ = static_cast<std::size_t>(std::count(text.begin(), text.end(), '|'));
  }

  // How many "|" the text has.
  std::size_t bar_count() const { return bar_count_; }

  // The first "|" at or after `from`, or the text's size when there is none.
  std::size_t next_bar(std::size_t from) const { return find('|', from, text_.size()); }
  // The first "=" in [from, to), or `to` when there is none; `to` <= the text's size.
  std::size_t next_equals(std::size_t from, std::size_t to) const { return find('=', from, to); }

 private:
  std::size_t find(char c, std::size_t from, std::size_t to) const {
    if (from >= to) return to;
    const void* hit = std::memchr(text_.data() + from, c, to - from);
    return hit ? static_cast<std::size_t>(static_cast<const char*>(hit) - text_.data()) : to;
  }

  std::string_view text_;
  std::size_t bar_count_ = 0;
};

}  // namespace tagwright::parser::detail
