#include "app/stylesheet.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <regex>
#include <set>
#include <string>
#include <vector>

namespace tagwright::app {
namespace {

struct Rule {
  std::string selector;                   // white space collapsed to single blanks
  std::vector<std::string> declarations;  // "name: value", trimmed, without the ";"
};

std::string collapse_blanks(const std::string& text) {
  std::string out;
  bool blank = false;
  for (char c : text) {
    if (c == ' ' || c == '\n' || c == '\t' || c == '\r') {
      blank = !out.empty();
      continue;
    }
    if (blank) out += ' ';
    blank = false;
    out += c;
  }
  return out;
}

// A reader for the plain subset of CSS the stylesheet uses: comments, then "selector { a: b; ... }"
// blocks with no nesting. Anything else (an at-rule, a stray brace) fails the test that uses it.
std::vector<Rule> read_rules(std::string_view css) {
  std::string text;
  for (std::size_t i = 0; i < css.size(); ++i) {
    if (css.substr(i, 2) == "/*") {
      std::size_t end = css.find("*/", i + 2);
      EXPECT_NE(end, std::string_view::npos) << "unterminated comment";
      if (end == std::string_view::npos) return {};
      i = end + 1;
      continue;
    }
    text += css[i];
  }
  std::vector<Rule> rules;
  std::size_t pos = 0;
  while (true) {
    std::size_t open = text.find('{', pos);
    if (open == std::string::npos) {
      EXPECT_EQ(collapse_blanks(text.substr(pos)), "") << "text after the last rule";
      break;
    }
    std::size_t close = text.find('}', open);
    EXPECT_NE(close, std::string::npos) << "unclosed rule";
    if (close == std::string::npos) break;
    EXPECT_EQ(text.find('{', open + 1) < close, false) << "nested block";
    Rule rule{collapse_blanks(text.substr(pos, open - pos)), {}};
    std::string body = text.substr(open + 1, close - open - 1);
    std::size_t start = 0;
    while (start < body.size()) {
      std::size_t semi = body.find(';', start);
      std::string declaration =
          collapse_blanks(body.substr(start, semi == std::string::npos ? std::string::npos : semi - start));
      if (!declaration.empty()) rule.declarations.push_back(declaration);
      if (semi == std::string::npos) break;
      start = semi + 1;
    }
    rules.push_back(rule);
    pos = close + 1;
  }
  return rules;
}

const Rule* find_rule(const std::vector<Rule>& rules, std::string_view selector) {
  for (const Rule& rule : rules) {
    if (rule.selector == selector) return &rule;
  }
  return nullptr;
}

TEST(Stylesheet, StartsAndEndsWithANewline) {
  ASSERT_FALSE(STYLESHEET.empty());
  EXPECT_EQ(STYLESHEET.front(), '\n');
  EXPECT_EQ(STYLESHEET.back(), '\n');
}

// The selectors in the order the cascade depends on, each with its number of declarations, so a
// rule moved, dropped or left short shows up here.
TEST(Stylesheet, HoldsEveryRuleInOrderWithAllItsDeclarations) {
  struct Expected {
    const char* selector;
    std::size_t declarations;
  };
  const Expected expected[] = {
      {"*", 3},
      {"body", 1},
      {".root", 9},
      {".toolbar", 3},
      {".btn", 8},
      {".btn-process", 1},
      {".btn-process:hover", 1},
      {".btn-clear", 1},
      {".btn-clear:hover", 1},
      {".btn-sample", 1},
      {".btn-sample:hover", 1},
      {".fix-input", 12},
      {".fix-input::placeholder", 1},
      {".fix-input:focus", 2},
      {".panels", 4},
      {".panel-timeline", 4},
      {".panel-detail", 4},
      {".panel-detail .table-wrap", 2},
      {".panel-detail .raw-text-wrap", 4},
      {".panel-detail .raw-text", 2},
      {".panel-header", 4},
      {".panel-header h2", 3},
      {".check-label", 7},
      {".check-label:hover", 1},
      {".check-label input", 2},
      {".table-wrap", 6},
      {".panel-timeline .table-wrap", 2},
      {".tbl-header", 4},
      {".tbl-body", 3},
      {".panel-detail .tbl-body", 2},
      {".tbl-row", 3},
      {".tbl-row:hover", 1},
      {".row-selected", 1},
      {".tbl-timeline-row", 6},
      {".tbl-detail-row", 6},
      {".cell-time", 2},
      {".cell-detail", 2},
      {".tag-num", 3},
      {".empty-state", 3},
      {".badge", 6},
      {".badge-green", 2},
      {".badge-red", 2},
      {".badge-orange", 2},
      {".badge-gray", 2},
      {".badge-blue", 2},
      {".badge-teal", 2},
      {".badge-purple", 2},
      {".badge-yellow", 2},
      {".badge-slate", 2},
      {".header-actions", 3},
      {".view-tabs", 3},
      {".tab-btn", 9},
      {".tab-btn:hover", 2},
      {".tab-active", 3},
      {".raw-text-wrap", 4},
      {".raw-text-toolbar", 5},
      {".btn-copy", 4},
      {".btn-copy:hover", 1},
      {".btn-copied", 4},
      {".raw-text", 11},
      {".tbl-body::-webkit-scrollbar, .raw-text::-webkit-scrollbar", 1},
      {".tbl-body::-webkit-scrollbar-track, .raw-text::-webkit-scrollbar-track", 1},
      {".tbl-body::-webkit-scrollbar-thumb, .raw-text::-webkit-scrollbar-thumb", 2},
      {".tbl-body::-webkit-scrollbar-thumb:hover, .raw-text::-webkit-scrollbar-thumb:hover", 1},
      {".tbl-row > span", 5},
      {".tbl-row > .cell-wrap", 3},
      {".tbl-row .badge", 4},
      {".format-mark", 6},
      {".table-wrap:focus-visible", 2},
      {".notice-line", 7},
      {".notice-line.notice-error", 2},
      {".find-bar", 8},
      {".find-input", 8},
      {".find-input:focus", 2},
      {".find-status", 3},
      {".find-error", 1},
      {".find-step, .find-close", 3},
      {".find-step:hover, .find-close:hover", 1},
      {".order-life-btn, .copy-value-btn", 9},
      {".order-life-btn:hover, .copy-value-btn:hover", 1},
      {".tbl-row:hover .order-life-btn, .order-life-btn:focus-visible, .tbl-row:hover .copy-value-btn, "
       ".copy-value-btn:focus-visible",
       1},
      {".more-characters", 2},
      {".preferences", 15},
      {".preferences:focus", 1},
      {".pref-head, .pref-files-head", 4},
      {".pref-title", 2},
      {".pref-subtitle", 1},
      {".pref-modes", 1},
      {".pref-mode", 5},
      {".pref-mode .pref-hint", 1},
      {".pref-hint", 1},
      {".pref-files", 3},
      {".pref-file", 4},
      {".pref-file-path", 5},
      {".pref-add, .pref-remove, .pref-close", 3},
      {".pref-add:hover, .pref-remove:hover, .pref-close:hover", 1},
      {".pref-error", 3},
      {".pref-about", 3},
      {".tbl-detail-row.group-depth-1", 1},
      {".tbl-detail-row.group-depth-2", 1},
      {".tbl-detail-row.group-depth-3", 1},
      {".tbl-detail-row.group-depth-4", 1},
      {".tbl-detail-row.group-depth-5", 1},
      {".tbl-detail-row.group-depth-6", 1},
      {".group-entry", 2},
      {".group-entry > .group-entry-label", 1},
      {".check-failed > span:nth-child(4)", 1},
      {".missing-required", 1},
  };
  const std::vector<Rule> rules = read_rules(STYLESHEET);
  ASSERT_EQ(rules.size(), std::size(expected));
  for (std::size_t i = 0; i < rules.size(); ++i) {
    SCOPED_TRACE("rule " + std::to_string(i + 1));
    EXPECT_EQ(rules[i].selector, expected[i].selector);
    EXPECT_EQ(rules[i].declarations.size(), expected[i].declarations);
  }
}

TEST(Stylesheet, EveryDeclarationIsANameAndAValue) {
  const std::regex declaration(R"(^-?[a-z]+(-[a-z]+)*: [^:;{}]*[^ :;{}]$)");
  for (const Rule& rule : read_rules(STYLESHEET)) {
    for (const std::string& text : rule.declarations) {
      SCOPED_TRACE(rule.selector + " { " + text + " }");
      EXPECT_TRUE(std::regex_match(text, declaration));
    }
  }
}

// The page must load nothing from outside and the theme uses none of these features: no fonts,
// images or imports to fetch, no media queries, animations or custom properties.
TEST(Stylesheet, RefersToNoOutsideResourceAndUsesNoAtRules) {
  const char* forbidden[] = {"url(", "@import", "@font-face", "@media", "@keyframes", "http:", "https:",
                             "file:", "var(", "--", "expression("};
  for (const char* text : forbidden) {
    SCOPED_TRACE(text);
    EXPECT_EQ(STYLESHEET.find(text), std::string_view::npos);
  }
}

// Every colour comes from the theme's palette; a mistyped hex digit would otherwise go unseen.
TEST(Stylesheet, UsesOnlyThePaletteColours) {
  const std::set<std::string> palette = {"#282a36", "#21222c", "#44475a", "#343746", "#f8f8f2", "#6272a4",
                                         "#bd93f9", "#50fa7b", "#8be9fd", "#ffb86c", "#ff5555", "#f1fa8c",
                                         "#69ff94", "#a4f0ff", "#d0afff"};
  const std::string text(STYLESHEET);
  const std::regex hex("#[0-9a-fA-F]+\\b");
  std::set<std::string> used;
  for (auto it = std::sregex_iterator(text.begin(), text.end(), hex); it != std::sregex_iterator(); ++it) {
    used.insert(it->str());
  }
  for (const std::string& colour : used) {
    SCOPED_TRACE(colour);
    EXPECT_TRUE(palette.contains(colour));
  }
  EXPECT_EQ(used.size(), palette.size()) << "every palette colour is used";
}

// A badge's background is its text colour at low opacity; the badge sits on the dark surfaces, so
// the colour pair must belong together.
TEST(Stylesheet, BadgeBackgroundsMatchTheirTextColours) {
  struct Badge {
    const char* selector;
    const char* background;
    const char* colour;
  };
  const Badge badges[] = {
      {".badge-green", "background: rgba(80,250,123,0.15)", "color: #50fa7b"},
      {".badge-red", "background: rgba(255,85,85,0.15)", "color: #ff5555"},
      {".badge-orange", "background: rgba(255,184,108,0.15)", "color: #ffb86c"},
      {".badge-gray", "background: rgba(98,114,164,0.2)", "color: #6272a4"},
      {".badge-blue", "background: rgba(139,233,253,0.15)", "color: #8be9fd"},
      {".badge-teal", "background: rgba(139,233,253,0.15)", "color: #8be9fd"},
      {".badge-purple", "background: rgba(189,147,249,0.15)", "color: #bd93f9"},
      {".badge-yellow", "background: rgba(241,250,140,0.15)", "color: #f1fa8c"},
      {".badge-slate", "background: rgba(68,71,90,0.6)", "color: #f8f8f2"},
  };
  const std::vector<Rule> rules = read_rules(STYLESHEET);
  for (const Badge& badge : badges) {
    SCOPED_TRACE(badge.selector);
    const Rule* rule = find_rule(rules, badge.selector);
    ASSERT_NE(rule, nullptr);
    EXPECT_EQ(rule->declarations, (std::vector<std::string>{badge.background, badge.colour}));
  }
}

// Declarations whose effect depends on weight or order: the selected row and the active tab keep
// their look under hover, and the copy button's padding overrides the general button's.
TEST(Stylesheet, StatesThatMustWinOverHoverAndDefaults) {
  const std::vector<Rule> rules = read_rules(STYLESHEET);
  auto has = [&](std::string_view selector, const std::string& declaration) {
    const Rule* rule = find_rule(rules, selector);
    if (rule == nullptr) return false;
    for (const std::string& d : rule->declarations) {
      if (d == declaration) return true;
    }
    return false;
  };
  EXPECT_TRUE(has(".row-selected", "background: #44475a !important"));
  EXPECT_TRUE(has(".tab-active", "background: #44475a !important"));
  EXPECT_TRUE(has(".tab-active", "color: #f8f8f2 !important"));
  EXPECT_TRUE(has(".btn", "padding: 7px 16px"));
  EXPECT_TRUE(has(".btn-copy", "padding: 4px 14px"));
  EXPECT_TRUE(has(".btn-copied", "padding: 4px 14px"));

  std::map<std::string, std::size_t> position;
  for (std::size_t i = 0; i < rules.size(); ++i) position.emplace(rules[i].selector, i);
  EXPECT_LT(position.at(".btn"), position.at(".btn-copy"));
  EXPECT_LT(position.at(".btn"), position.at(".btn-copied"));
  EXPECT_LT(position.at(".tbl-row:hover"), position.at(".row-selected"));
}

// The root is bounded to the window, so that the panels share the height left over and each table
// body scrolls on its own; only then can a long list keep just the rows in view in the page.
TEST(Stylesheet, RootIsExactlyTheWindowsHeight) {
  const std::vector<Rule> rules = read_rules(STYLESHEET);
  const Rule* root = find_rule(rules, ".root");
  ASSERT_NE(root, nullptr);
  const std::vector<std::string>& d = root->declarations;
  EXPECT_NE(std::find(d.begin(), d.end(), "height: 100vh"), d.end());
  EXPECT_NE(std::find(d.begin(), d.end(), "min-height: 100vh"), d.end());
  EXPECT_NE(std::find(d.begin(), d.end(), "display: flex"), d.end());
  EXPECT_NE(std::find(d.begin(), d.end(), "flex-direction: column"), d.end());
}

// Cells keep to their columns: every cell of a body row clips with an ellipsis and isolates its
// direction, except the wrapping cells (values, Client order IDs, Detail, Value Description), which
// wrap, break a word too long for the column instead of running into the next one, and never end
// in an ellipsis. Header cells wrap as they always did.
TEST(Stylesheet, CellsClipAtTheirColumnExceptTheWrappingOnes) {
  const std::vector<Rule> rules = read_rules(STYLESHEET);
  const Rule* cells = find_rule(rules, ".tbl-row > span");
  ASSERT_NE(cells, nullptr);
  EXPECT_EQ(cells->declarations, (std::vector<std::string>{"min-width: 0", "overflow: hidden", "text-overflow: ellipsis",
                                                           "white-space: nowrap", "unicode-bidi: isolate"}));
  const Rule* wrapping = find_rule(rules, ".tbl-row > .cell-wrap");
  ASSERT_NE(wrapping, nullptr);
  EXPECT_EQ(wrapping->declarations,
            (std::vector<std::string>{"white-space: normal", "overflow-wrap: anywhere", "text-overflow: clip"}));
  // The wrapping rule comes later and is more specific, so it wins over the clipping one.
  EXPECT_LT(cells - rules.data(), wrapping - rules.data());
}

TEST(Stylesheet, GridColumnsOfTheTwoTables) {
  const std::vector<Rule> rules = read_rules(STYLESHEET);
  const Rule* timeline = find_rule(rules, ".tbl-timeline-row");
  const Rule* detail = find_rule(rules, ".tbl-detail-row");
  ASSERT_NE(timeline, nullptr);
  ASSERT_NE(detail, nullptr);
  EXPECT_EQ(timeline->declarations.at(1),
            "grid-template-columns: minmax(80px, 100px) minmax(56px, 72px) minmax(56px, 72px) minmax(76px, 150px) "
            "minmax(112px, 1fr) minmax(76px, 1fr)");
  EXPECT_EQ(detail->declarations.at(1),
            "grid-template-columns: 44px minmax(72px, 140px) minmax(124px, 1fr) minmax(64px, 160px)");
}

}  // namespace
}  // namespace tagwright::app
