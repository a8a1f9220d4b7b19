#include "format/terminal_text.h"

#include <algorithm>
#include <array>

#include "format/raw_text.h"
#include "format/utf8_sequence.h"

namespace tagwright::format {
namespace {

constexpr char HEX[] = "0123456789abcdef";

// ASCII bytes written as they are: printable ones and tab.
constexpr auto PLAIN_ASCII = [] {
  std::array<bool, 256> plain{};
  for (int c = 0x20; c < 0x7F; ++c) plain[c] = true;
  plain['\t'] = true;
  return plain;
}();

bool is_c1(unsigned char c) { return c >= 0x80 && c <= 0x9F; }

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
    std::size_t run = i;
    while (run < text.size() && PLAIN_ASCII[static_cast<unsigned char>(text[run])]) ++run;
    out.append(text.substr(i, run - i));
    if (run == text.size()) break;
    i = run;
    const auto c = static_cast<unsigned char>(text[i]);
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
    while (!text.empty()) {
      const std::size_t end = utf8_slice_end(text, slice);
      append_terminal_text(to, text.substr(0, end));
      text.remove_prefix(end);
      if (to.size() >= drain_size) drain(to);
    }
  });
}

}  // namespace tagwright::format
