#pragma once

// Message text as the panels show it: characters that are invisible yet change how the text
// around them reads (bidirectional controls, zero-width characters, the byte order mark) become
// visible marks such as "U+202E", so that "\u202Eexe.live" cannot pass for "evil.exe". A NUL, which
// the page would drop (showing "x\0y" as "xy"), becomes the mark "U+0000". Only what the tables
// show changes; Raw Text and Copy keep the exact bytes.

#include <string>
#include <string_view>
#include <vector>

#include "ui/ui.h"

namespace tagwright::components::common {

// One run of a text: plain text as it is, or one NUL or invisible format character written "U+XXXX".
struct TextRun {
  std::string text;
  bool mark = false;

  friend bool operator==(const TextRun&, const TextRun&) = default;
};

// True for U+200B to U+200F, U+202A to U+202E, U+2066 to U+2069 and U+FEFF.
bool is_invisible_format_character(char32_t code_point);

// `text` cut into runs, in order; empty for the empty text. Bytes that are not UTF-8 stay as they
// are, inside plain runs: only NUL and well-formed format characters become marks.
std::vector<TextRun> visible_runs(std::string_view text);

// The runs as page nodes: one text node when there is no mark (the text as it is), else text
// nodes and a span of class "format-mark" per mark.
ui::Node visible_text_node(std::string_view text);

}  // namespace tagwright::components::common
