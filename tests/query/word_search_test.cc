#include "query/word_search.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tagwright::query {
namespace {

struct Case {
  std::string word;
  std::string text;
  bool found;
};

TEST(WordSearch, FindsTheWordWithAsciiLettersInAnyCase) {
  const std::vector<Case> cases = {
      {"msft", "55=MSFT|", true},
      {"MsFt", "55=msft|", true},
      {"reject", "58=Order Rejected|", true},
      {"abc", "abc", true},
      {"abc", "xxabc", true},
      {"abc", "abcxx", true},
      {"abc", "ab", false},
      {"abc", "abxabyabz", false},
      {"aab", "aaab", true},             // a partial match right before the real one
      {"ab|c", "ab|C", true},            // bytes other than letters compare exactly
      {"a-b", "a_b", false},
      {"", "anything", true},
      {"x", "", false},
      // Only ASCII letters fold: "É" (C3 89) and "é" (C3 A9) are different bytes.
      {"\xC3\x89", "caf\xC3\xA9", false},
      {"\xC3\xA9", "caf\xC3\xA9", true},
      // "[" and "{" are 0x20 apart like letters, but are not letters.
      {"[", "{", false},
      // Words without letters: digits, IDs, separators.
      {"1352157882577", "11=1352157882577|", true},
      {"1352157882577", "11=135215788257|", false},
      {"=1|", "54=1|55=X", true},
      {"42", "4|2", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.word + " in " + c.text);
    EXPECT_EQ(WordSearch(c.word).found_in(c.text), c.found);
  }
}

}  // namespace
}  // namespace tagwright::query
