/*
 * Tests the display truncation. shown_text keeps the first N characters of a text, or of several
 * pieces read as one text, and counts the rest in more_characters. A character is one UTF-8
 * sequence, and each byte that fits no sequence counts as one. with_note and more_characters_note
 * add an ellipsis and a count grouped by commas.
 */
#include "format/shown_text.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace tagwright::format {
namespace {

// Texts cut after three characters: the cut falls before, after and between sequences of every
// length, and bytes that are not UTF-8 count one each.
TEST(ShownText, CutsAfterTheFirstCharactersNeverInsideASequence) {
  struct Case {
    const char* name;
    std::string text;
    std::string shown;
    std::size_t more;
  };
  const Case cases[] = {
      {"empty", "", "", 0},
      {"shorter", "ab", "ab", 0},
      {"exactly as long", "abc", "abc", 0},
      {"one more", "abcd", "abc", 1},
      {"ASCII", "abcdefghijklmnopqrstuvwxyz", "abc", 23},
      {"two-byte characters", "\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9\xC3\xA9", "\xC3\xA9\xC3\xA9\xC3\xA9", 2},
      {"a three-byte character across the cut", "ab\xE2\x80\xAE" "cd", "ab\xE2\x80\xAE", 2},
      {"a four-byte character right after the cut", "abc\xF0\x9F\x98\x80" "d", "abc", 2},
      {"four-byte characters", "\xF0\x9F\x98\x80\xF0\x9F\x98\x80\xF0\x9F\x98\x80\xF0\x9F\x98\x80",
       "\xF0\x9F\x98\x80\xF0\x9F\x98\x80\xF0\x9F\x98\x80", 1},
      {"continuation bytes out of place", "\x80\x80\x80\x80\x80", "\x80\x80\x80", 2},
      {"a lead byte cut short by another", "\xE2" "a\xE2\x80" "bc", "\xE2" "a\xE2\x80", 2},
      {"more continuations than announced", "\xC3\xA9\xA9\xA9" "x", "\xC3\xA9\xA9\xA9", 1},
      {"NUL and control bytes", std::string("a\0b\x01" "c", 5), std::string("a\0b", 3), 2},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A limit of 3 makes each case's cut point easy to place by hand.
    const ShownText shown = shown_text(c.text, 3);
    EXPECT_EQ(shown.text, c.shown);
    EXPECT_EQ(shown.more_characters, c.more);
    EXPECT_EQ(shown.shortened(), c.more != 0);
    // Shown characters plus the counted rest equal the whole count, so the cut loses no character
    // and counts none twice.
    EXPECT_EQ(character_count(c.text), character_count(shown.text) + c.more);
  }
}

// The counting's eight-bytes-at-once path must agree with one character at a time, wherever the
// multi-byte characters and stray bytes fall among the ASCII.
TEST(ShownText, CountsLongMixedTextsLikeOneCharacterAtATime) {
  const std::vector<std::pair<std::string, std::size_t>> units = {
      {"a", 1}, {"\xC3\xA9", 1}, {"\xE2\x80\xAE", 1}, {"\xF0\x9F\x98\x80", 1}, {"\x80", 1}, {"\xFF", 1}};
  std::string text;
  std::size_t characters = 0;
  for (std::size_t i = 0; i < 5'000; ++i) {
    // Positions where (i * 7 + i / 13) % 3 is 0 take one of the five non-ASCII units in turn; the
    // others take 'a'. Each unit repeats 1 to 11 times, so ASCII runs of many lengths fall between
    // multi-byte and stray bytes.
    const auto& [bytes, count] = units[(i * 7 + i / 13) % 3 == 0 ? 1 + (i % (units.size() - 1)) : 0];
    for (std::size_t run = 0; run < 1 + i % 11; ++run) {
      text += bytes;
      characters += count;
    }
  }
  EXPECT_EQ(character_count(text), characters);
  const ShownText shown = shown_text(text, 1'234);
  EXPECT_EQ(character_count(shown.text), 1'234u);
  EXPECT_EQ(shown.more_characters, characters - 1'234);
  // The shown text is a byte prefix of the original, not re-encoded.
  EXPECT_TRUE(text.starts_with(shown.text));
}

TEST(ShownText, PiecesAreCutAsTheTextTheyMakeTogether) {
  const std::string_view pieces[] = {"BUY", "  ", "MSFT", "  ", "hello"};
  EXPECT_EQ(shown_text(pieces, 100), (ShownText{"BUY  MSFT  hello", 0}));
  // Cutting at 7 keeps BUY (3), two blanks (5) and MS (7); the other 16 - 7 = 9 characters are
  // counted.
  EXPECT_EQ(shown_text(pieces, 7), (ShownText{"BUY  MS", 9}));
  EXPECT_EQ(shown_text(pieces, 3), (ShownText{"BUY", 13}));
  EXPECT_EQ(shown_text(pieces, 0), (ShownText{"", 16}));
}

TEST(ShownText, ALongValueShowsTenThousandCharactersAndCountsTheRest) {
  const std::string value(20'000'000, 'x');
  const ShownText shown = shown_text(value);
  EXPECT_EQ(shown.text, std::string(SHOWN_CHARACTERS, 'x'));
  // With the default limit of 10,000 characters, 20,000,000 - 10,000 = 19,990,000 are counted.
  EXPECT_EQ(shown.more_characters, 19'990'000u);
  EXPECT_EQ(with_note(shown), std::string(10'000, 'x') + "\u2026 19,990,000 more characters");
  // A text exactly at the limit gets no note.
  EXPECT_EQ(with_note(shown_text(std::string(10'000, 'x'))), std::string(10'000, 'x'));
}

TEST(ShownText, TheNoteCountsInThousandsAndSaysCharacterForOne) {
  EXPECT_EQ(more_characters_note(1), "\u2026 1 more character");
  EXPECT_EQ(more_characters_note(999), "\u2026 999 more characters");
  EXPECT_EQ(more_characters_note(1'000), "\u2026 1,000 more characters");
  EXPECT_EQ(more_characters_note(199'990'000), "\u2026 199,990,000 more characters");
}

}  // namespace
}  // namespace tagwright::format
