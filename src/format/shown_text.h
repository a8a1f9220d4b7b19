#pragma once

// A text as the window shows it: no more of it than a person reads. A value of 200 MB sent
// whole to the page would take the web process minutes and gigabytes to lay out, so every cell
// and the Raw Text view show a text's first characters followed by a note such as "… 19,990,000
// more characters"; copying goes through the program and still takes the whole text.

#include <cstddef>
#include <span>
#include <string>
#include <string_view>

namespace tagwright::format {

// The most characters of one text the window shows.
inline constexpr std::size_t SHOWN_CHARACTERS = 10'000;

// The first characters of a text and how many it holds besides.
struct ShownText {
  std::string text;
  std::size_t more_characters = 0;

  bool shortened() const { return more_characters != 0; }
  friend bool operator==(const ShownText&, const ShownText&) = default;
};

// Characters are counted as UTF-8 sequences: a lead byte and the continuation bytes it announces
// (up to three). Any other byte, a continuation byte out of place included, is one character, so a
// text never holds fewer characters than a quarter of its bytes, and a cut is never inside a
// sequence.
std::size_t character_count(std::string_view text);

// `text` cut after its first `characters` characters; whole when it holds no more.
ShownText shown_text(std::string_view text, std::size_t characters = SHOWN_CHARACTERS);
// The same for the text the pieces make one after the other, without joining them first: the
// pieces may be as long as a message.
ShownText shown_text(std::span<const std::string_view> pieces, std::size_t characters = SHOWN_CHARACTERS);

// What follows a shortened text: "… 19,990,000 more characters", "… 1 more character".
std::string more_characters_note(std::size_t more_characters);

// The shown characters followed by the note when the text was shortened, for a view of plain text.
std::string with_note(const ShownText& shown);

}  // namespace tagwright::format
