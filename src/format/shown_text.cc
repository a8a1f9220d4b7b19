#include "format/shown_text.h"

#include <cstdint>
#include <cstring>

#include "format/thousands.h"

namespace tagwright::format {
namespace {

bool is_continuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// How many continuation bytes a lead byte announces; none for any other byte.
int announced_continuations(unsigned char byte) {
  if (byte >= 0xF0) return 3;
  if (byte >= 0xE0) return 2;
  if (byte >= 0xC0) return 1;
  return 0;
}

// Walks `text` a character at a time: `at` is where the next character starts.
struct CharacterWalk {
  std::string_view text;
  std::size_t at = 0;

  bool done() const { return at == text.size(); }
  void step() {
    int continuations = announced_continuations(static_cast<unsigned char>(text[at++]));
    while (continuations-- > 0 && at < text.size() && is_continuation(static_cast<unsigned char>(text[at]))) ++at;
  }
};

// Eight bytes with no high bit: eight characters at once, since most long values are ASCII.
constexpr std::uint64_t HIGH_BITS = 0x8080808080808080ULL;

}  // namespace

std::size_t character_count(std::string_view text) {
  std::size_t count = 0;
  CharacterWalk walk{text};
  while (!walk.done()) {
    std::uint64_t word = HIGH_BITS;
    if (text.size() - walk.at >= sizeof word) std::memcpy(&word, text.data() + walk.at, sizeof word);
    if ((word & HIGH_BITS) == 0) {
      walk.at += sizeof word;
      count += sizeof word;
      continue;
    }
    walk.step();
    ++count;
  }
  return count;
}

ShownText shown_text(std::span<const std::string_view> pieces, std::size_t characters) {
  ShownText shown;
  std::size_t left = characters;
  for (std::string_view piece : pieces) {
    CharacterWalk walk{piece};
    for (; left > 0 && !walk.done(); --left) walk.step();
    shown.text.append(piece.substr(0, walk.at));
    shown.more_characters += character_count(piece.substr(walk.at));
  }
  return shown;
}

ShownText shown_text(std::string_view text, std::size_t characters) {
  return shown_text(std::span<const std::string_view>(&text, 1), characters);
}

std::string more_characters_note(std::size_t more_characters) {
  return "\u2026 " + with_thousands(more_characters) + (more_characters == 1 ? " more character" : " more characters");
}

std::string with_note(const ShownText& shown) {
  if (!shown.shortened()) return shown.text;
  return shown.text + more_characters_note(shown.more_characters);
}

}  // namespace tagwright::format
