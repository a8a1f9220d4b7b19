/*
 * Tests escaping of text bound for a terminal. append_terminal_text is run over a table of byte
 * strings covering the edges of C0, DEL, C1, and valid and broken UTF-8. append_terminal_raw_text
 * is then driven with a small drain size, to check that escaping holds when a long value is
 * sliced.
 */
#include "format/terminal_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "parser/parse_message.h"

namespace tagwright::format {
namespace {

using parser::parse_message;

TEST(TerminalText, WritesEveryControlCharacterButTabAsAnEscape) {
  struct Case {
    std::string name;
    std::string text;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {"printable ASCII and tab stay", "a b\t~!", "a b\t~!"},
      {"a title-setting sequence", "\x1b]0;owned\x07", "\\x1b]0;owned\\x07"},
      {"clear screen", "\x1b[2J", "\\x1b[2J"},
      {"NUL, line feed, carriage return, DEL", std::string("a\0b\nc\rd\x7f", 8), "a\\x00b\\x0ac\\x0dd\\x7f"},
      {"the first and last C0", std::string("\x00\x1f", 2), "\\x00\\x1f"},
      {"C1 as UTF-8: CSI and the first and last", "\xc2\x9b" "2J \xc2\x80\xc2\x9f", "\\u{9b}2J \\u{80}\\u{9f}"},
      {"the first character after C1 stays", "\xc2\xa0", "\xc2\xa0"},
      {"a lone C1 byte", "x\x9b" "2J", "x\\x9b2J"},
      {"a C1 byte after a cut-off lead byte", "\xe2\x9b!", "\xe2\\x9b!"},
      {"a sequence cut off by a control", "\xe2\x80\x1b", "\xe2\\x80\\x1b"},
      {"other invalid bytes stay", "\xff\xc3(", "\xff\xc3("},
      {"a continuation byte of a valid sequence stays", "\xe2\x80\x94 \xf0\x9f\x98\x80", "\xe2\x80\x94 \xf0\x9f\x98\x80"},
      {"a backslash stays", "C:\\x1b", "C:\\x1b"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The prefix checks that the call appends to what out holds rather than replacing it.
    std::string out = "kept|";
    append_terminal_text(out, c.text);
    EXPECT_EQ(out, "kept|" + c.expected);
  }
}

TEST(TerminalText, RawTextEscapesValuesAndDrainsWithinALongValueWithoutCuttingACharacter) {
  // A value far longer than the drain size, with a C1 character across where its second slice
  // would end (byte 32).
  std::string value(100, 'v');
  // Bytes 31 and 32 now hold U+009B, straddling the end of the second 16-byte slice.
  value.replace(31, 2, "\xc2\x9b");
  // An ESC in a later slice, expected back as \x1b.
  value.replace(61, 1, "\x1b");
  const parser::FixMessage message = parse_message("35=0|58=" + value);
  std::string written;
  std::string out;
  std::size_t drains = 0;
  // The callback keeps each drained text and clears it, so the next drain starts empty.
  append_terminal_raw_text(out, message, 16, [&](std::string& text) {
    // Less than the drain size before a text, a separator, and one slice of 16 bytes escaped.
    EXPECT_LT(text.size(), 16u + 4u + 16u * 4u);
    written += text;
    text.clear();
    ++drains;
  });
  // Whatever was not drained is still in out after the call, so it is added last.
  written += out;
  std::string expected_value(100, 'v');
  // Replacing at 61 first keeps that index valid: the replacement at 31 turns 2 bytes into 6
  // characters and would shift it by 4.
  expected_value.replace(61, 1, "\\x1b");
  expected_value.replace(31, 2, "\\u{9b}");
  EXPECT_EQ(written, "Heartbeat:\n  MsgType(35) >> 0 [Heartbeat]\n  Text(58) >> " + expected_value);
  // 100 value bytes in 16-byte slices make at least six drains.
  EXPECT_GE(drains, 6u);
}

}  // namespace
}  // namespace tagwright::format
