// Texts carried into page scripts: the escaping that keeps a text exactly itself inside a
// JavaScript template literal. The round trip through the real page and clipboard is in
// tests/gui; this pins down the escaping itself.

#include "ui/page_script.h"

#include <gtest/gtest.h>

namespace tagwright::ui {
namespace {

TEST(JsTemplateLiteral, EscapesWhatWouldEndTheLiteralOrChangeItsText) {
  const struct {
    const char* name;
    std::string text;
    std::string literal;
  } cases[] = {
      {"plain text passes through", "NewOrderSingle(35) >> D", "`NewOrderSingle(35) >> D`"},
      {"empty", "", "``"},
      {"a backslash is doubled", R"(C:\fix\log)", R"(`C:\\fix\\log`)"},
      {"a backtick is escaped", "a`b", R"(`a\`b`)"},
      {"a dollar is escaped, so ${ opens nothing", "${alert(1)}", R"(`\${alert(1)}`)"},
      {"a lone dollar is escaped too", "$5", R"(`\$5`)"},
      // Backslashes first: escaping the backtick first would double the backslash it adds.
      {"a backslash before a backtick", "\\`", R"(`\\\``)"},
      {"a backslash before a dollar", "\\${", R"(`\\\${`)"},
      {"a CR is written as \\r, or the page would read LF", "a\rb", R"(`a\rb`)"},
      {"CRLF keeps its CR", "a\r\nb", "`a\\r\nb`"},
      {"LF stays a raw LF", "a\nb", "`a\nb`"},
      {"line and paragraph separators pass through", "a\u2028b\u2029c", "`a\u2028b\u2029c`"},
      {"quotes, tags and emoji pass through", "\"'</script><img src=x>\U0001F600",
       "`\"'</script><img src=x>\U0001F600`"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(js_template_literal(c.text), c.literal);
  }
}

TEST(PageScripts, WrapTheirTextInOneLiteral) {
  EXPECT_EQ(clipboard_write_script("8=FIX.4.2|35=`$"), R"(navigator.clipboard.writeText(`8=FIX.4.2|35=\`\$`);)");
  EXPECT_EQ(apply_batch_script(R"({"seq":1,"ops":[["text",1,"a\\b"]]})"),
            R"(tagwright.apply(`{"seq":1,"ops":[["text",1,"a\\\\b"]]}`);)");
}

}  // namespace
}  // namespace tagwright::ui
