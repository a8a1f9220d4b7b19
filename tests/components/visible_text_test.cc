// NUL and invisible format characters become visible marks in what the tables show; everything
// else, invalid UTF-8 included, stays byte for byte.

#include "components/common/visible_text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/test_renderer.h"

namespace tagwright::components::common {
namespace {

// Builders for the expected runs: the flag is false for text shown as it is and true for a mark,
// whose text is the code point written as "U+" and four hex digits.
TextRun plain(std::string text) { return {std::move(text), false}; }
TextRun mark(std::string text) { return {std::move(text), true}; }

// Each case gives a text and the runs visible_runs must cut it into. A sequence that is invalid or
// cut short never becomes a mark; its bytes join the plain run next to them, as "ab\xE2\x80"
// shows. A NUL breaks a cut-short sequence apart and is marked on its own.
TEST(VisibleText, CutsATextIntoPlainRunsAndMarks) {
  const struct {
    const char* name;
    std::string text;
    std::vector<TextRun> runs;
  } cases[] = {
      {"empty", "", {}},
      {"plain", "ORD-42", {plain("ORD-42")}},
      {"a disguised file name", "\u202Eexe.live\u202C", {mark("U+202E"), plain("exe.live"), mark("U+202C")}},
      {"marks at the start and the end", "\u200Bab\uFEFF", {mark("U+200B"), plain("ab"), mark("U+FEFF")}},
      {"adjacent marks", "a\u2066\u2069b", {plain("a"), mark("U+2066"), mark("U+2069"), plain("b")}},
      {"only a mark", "\u200F", {mark("U+200F")}},
      // The edges of each range: U+200A, U+2010, U+2029, U+202F, U+2065, U+206A and U+FEFE stay.
      {"neighbours of the ranges",
       "\u200A\u2010\u2029\u202F\u2065\u206A\uFEFE",
       {plain("\u200A\u2010\u2029\u202F\u2065\u206A\uFEFE")}},
      {"first and last of each range", "\u200B\u200F\u202A\u202E\u2066\u2069",
       {mark("U+200B"), mark("U+200F"), mark("U+202A"), mark("U+202E"), mark("U+2066"), mark("U+2069")}},
      {"four-byte characters around a mark", "\U0001F600\u200D\U0001F600",
       {plain("\U0001F600"), mark("U+200D"), plain("\U0001F600")}},
      {"invalid bytes around a mark", "\xFF\xE2\x80\xAE\xC0", {plain("\xFF"), mark("U+202E"), plain("\xC0")}},
      {"a stray lead byte before a mark", "\xE2\xE2\x80\x8B", {plain("\xE2"), mark("U+200B")}},
      {"a mark cut short at the end", "ab\xE2\x80", {plain("ab\xE2\x80")}},
      {"a lead byte without continuations", "\xE2\x80" "A\xEF\xBB", {plain("\xE2\x80" "A\xEF\xBB")}},
      {"a continuation byte before the third", "\xE2\x80\xC2\xAE", {plain("\xE2\x80\xC2\xAE")}},
      {"an SOH stays", "a\x01" "b", {plain("a\x01" "b")}},
      // The page drops a NUL: "x\0y" would read "xy".
      {"a NUL", std::string("x\0y", 3), {plain("x"), mark("U+0000"), plain("y")}},
      {"NULs at the ends and side by side", std::string("\0a\0\0", 4),
       {mark("U+0000"), plain("a"), mark("U+0000"), mark("U+0000")}},
      {"a NUL inside a cut-short format character", std::string("\xE2\0\x80", 3),
       {plain("\xE2"), mark("U+0000"), plain("\x80")}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // TextRun is compared with ==, and SCOPED_TRACE adds the case name to any failure message.
    EXPECT_EQ(visible_runs(c.text), c.runs);
  }
}

// The node from visible_text_node goes inside a <p>. Its markup shows message text escaped and
// never parsed: "<b>id</b>" stays one text node, while each mark becomes a span of class
// format-mark next to the text nodes.
TEST(VisibleText, AMarkIsASpanOfItsOwnAndMessageTextStaysText) {
  const struct {
    const char* name;
    std::string text;
    const char* markup;
    std::size_t child_nodes;
  } cases[] = {
      {"no mark: one text node", "<b>id</b>", "<p>&lt;b&gt;id&lt;/b&gt;</p>", 1},
      {"empty: one empty text node", "", "<p></p>", 1},
      {"marks", "\u202E<i>\u202C",
       "<p><span class=\"format-mark\">U+202E</span>&lt;i&gt;<span class=\"format-mark\">U+202C</span></p>", 3},
      {"a NUL", std::string("x\0y", 3), "<p>x<span class=\"format-mark\">U+0000</span>y</p>", 3},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The lambda captures the text by value, so the view it builds does not refer to the loop's
    // case; get("p") then finds the paragraph it renders.
    ui::TestRenderer r({"test::cell", [text = c.text] { return ui::Node(ui::el("p").child(visible_text_node(text))); }});
    EXPECT_EQ(r.get("p").markup(), c.markup);
    // Counting child nodes tells one text node apart from text split by spans: empty text still
    // gives one empty text node, and "x", a mark and "y" give three.
    EXPECT_EQ(r.get("p").child_nodes().size(), c.child_nodes);
  }
}

}  // namespace
}  // namespace tagwright::components::common
