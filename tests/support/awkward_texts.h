#pragma once

// Texts that are easy to get wrong on their way to the clipboard: each is a trap for escaping a
// script literal (backslashes, backticks, substitutions, line and paragraph separators), for
// line endings, for UTF-16 (an emoji is a surrogate pair) or for markup.

#include <string>
#include <vector>

namespace tagwright::test_support {

struct AwkwardText {
  const char* name;
  std::string text;
};

inline const std::vector<AwkwardText>& awkward_texts() {
  static const std::vector<AwkwardText> texts = {
      {"backslashes", R"(C:\fix\n\x01\)"},
      {"backticks", "a`b``c"},
      {"substitution openers", "${alert(1)} $x $${y}"},
      {"a CR", "line\rnext"},
      {"CRLF", "first\r\nsecond\r\nthird"},
      {"line and paragraph separators", "a\u2028b\u2029c"},
      {"an emoji", "fill \U0001F600 done"},
      {"quotes", "\"double\" and 'single'"},
      {"a closing script tag", "</script><script>alert(1)</script>"},
      {"a tab", "tab\there"},
      {"everything at once", "\\`${x}`\r\n\u2028\U0001F4C8 \"q\" '</script>'"},
      {"a message's raw text", "NewOrderSingle:\n  Text(58) >> \\`${x}`\r\n\u2028\U0001F4C8 \"q\" '</script>'"},
  };
  return texts;
}

}  // namespace tagwright::test_support
