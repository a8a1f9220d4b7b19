/*
 * Checks trim_whitespace and the two size functions against Unicode's White_Space set. A sweep
 * encodes every code point below U+10000, except surrogates, with the local utf8 encoder and puts
 * it at either end of "x". Hand-picked byte strings then check that inner whitespace, lone or
 * cut-short UTF-8 sequences and characters outside the set all survive trimming.
 */
#include "parser/whitespace.h"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace tagwright::parser {
namespace {

// Encodes one code point in one to three bytes, so it is only right below 0x10000, which covers
// the whole sweep; for example, U+00A0 gives 0xC0|(0xA0>>6) = 0xC2, then 0x80|(0xA0&0x3F) = 0xA0.
std::string utf8(char32_t cp) {
  std::string s;
  if (cp < 0x80) {
    s += static_cast<char>(cp);
  } else if (cp < 0x800) {
    s += static_cast<char>(0xC0 | (cp >> 6));
    s += static_cast<char>(0x80 | (cp & 0x3F));
  } else {
    s += static_cast<char>(0xE0 | (cp >> 12));
    s += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
    s += static_cast<char>(0x80 | (cp & 0x3F));
  }
  return s;
}

// Unicode's White_Space property, written out from the character database.
const std::set<char32_t> WHITE_SPACE = {0x09,   0x0A,   0x0B,   0x0C,   0x0D,   0x20,   0x85,   0xA0,   0x1680,
                                        0x2000, 0x2001, 0x2002, 0x2003, 0x2004, 0x2005, 0x2006, 0x2007, 0x2008,
                                        0x2009, 0x200A, 0x2028, 0x2029, 0x202F, 0x205F, 0x3000};

TEST(TrimWhitespace, TrimsExactlyTheWhiteSpaceCharactersAtEitherEnd) {
  // The sweep starts at 1, leaving out NUL, and skips the surrogate range, which has no UTF-8
  // encoding of its own.
  for (char32_t cp = 1; cp < 0x10000; ++cp) {
    if (cp >= 0xD800 && cp <= 0xDFFF) continue;
    std::string c = utf8(cp);
    bool space = WHITE_SPACE.count(cp) != 0;
    SCOPED_TRACE(testing::Message() << "U+" << std::hex << static_cast<unsigned>(cp));
    // The character is doubled in front to show that trimming goes past the first match; a
    // character outside the set must leave the whole input unchanged.
    EXPECT_EQ(trim_whitespace(c + c + "x" + c), space ? "x" : c + c + "x" + c);
    EXPECT_EQ(trim_whitespace("x" + c), space ? "x" : "x" + c);
    EXPECT_EQ(trim_whitespace(c + "x"), space ? "x" : c + "x");
  }
}

TEST(TrimWhitespace, KeepsInnerWhitespaceAndBytesThatAreNotValidUtf8) {
  struct Case {
    std::string input;
    std::string expected;
  };
  // Trimming must stop at bytes that do not form a whole character; for "\xC2\xC2\xA0" only the
  // complete U+00A0 at the end goes, leaving the stray lead byte.
  const Case cases[] = {
      {"", ""},
      {" \t\r\n", ""},
      {" a b ", "a b"},
      {"a\xC2\xA0" "b", "a\xC2\xA0" "b"},
      {"\xC2", "\xC2"},                          // a lead byte alone
      {"\x85", "\x85"},                          // a continuation byte alone
      {"\xA0 x", "\xA0 x"},
      {"x\xE2\x80", "x\xE2\x80"},                // U+2000 cut short
      {"\xE2\x80x", "\xE2\x80x"},
      {"\xC2\xC2\xA0", "\xC2"},                  // a stray lead byte, then U+00A0
      {"\xE3\x80\x80\xE3\x80", "\xE3\x80"},
      {"x\xEF\xBB\xBF", "x\xEF\xBB\xBF"},        // U+FEFF is not White_Space
      {"x\xE2\x80\x8B", "x\xE2\x80\x8B"},        // nor U+200B
      {std::string("\0x\0", 3), std::string("\0x\0", 3)},
      {"\x1C\x1D\x1E\x1Fx", "\x1C\x1D\x1E\x1Fx"},  // separators that isspace-like rules may count
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(c.input));
    EXPECT_EQ(trim_whitespace(c.input), c.expected);
  }
}

TEST(TrimWhitespace, ReportsTheSizesAtEachEnd) {
  // Leading is U+3000 (3 bytes) plus a space, so 4; trailing is a space, U+0085 (2 bytes) and a
  // tab, also 4.
  std::string text = "\xE3\x80\x80 a \xC2\x85\t";
  EXPECT_EQ(leading_whitespace_size(text), 4u);
  EXPECT_EQ(trailing_whitespace_size(text), 4u);
  // A string of blanks counts whole from each end, so the two sizes overlap rather than add up to
  // its length.
  EXPECT_EQ(leading_whitespace_size("   "), 3u);
  EXPECT_EQ(trailing_whitespace_size("   "), 3u);
}

}  // namespace
}  // namespace tagwright::parser
