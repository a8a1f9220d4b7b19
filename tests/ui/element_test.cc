/*
 * Checks the element builder's guards and what reaches the rendered tree. Tags and attribute names
 * that could run script stop the program. An attribute set twice keeps its first place and takes
 * the newest value. Hostile text given as a child, a text node, element text or an attribute value
 * arrives only as text data, never as parsed elements.
 */
#include "ui/element.h"

#include <gtest/gtest.h>

#include "ui/test_renderer.h"

namespace tagwright::ui {
namespace {

TEST(Element, RefusesTagsAndAttributesThatCouldRunScript) {
  // Upper case and the empty tag are in the list, so the expected message allows either the
  // missing-tag or the refused-tag wording.
  for (const char* tag : {"script", "SCRIPT", "iframe", "object", "embed", "base", "link", "meta",
                          "frame", ""}) {
    SCOPED_TRACE(tag);
    EXPECT_DEATH(el(tag), "tagwright ui: .*(needs a tag|are not allowed)");
  }
  for (const char* name : {"onclick", "ONERROR", "onload", "srcdoc", ""}) {
    SCOPED_TRACE(name);
    EXPECT_DEATH(el("div").attr(name, "alert(1)"), "tagwright ui: .*(needs a name|not allowed)");
  }
  // Only names are checked: a data- attribute passes, and so does a title whose value happens to
  // be "on".
  EXPECT_NO_THROW(el("div").attr("data-one", "x").attr("title", "on"));
}

TEST(Element, AnAttributeSetAgainKeepsItsPlaceAndTakesTheNewValue) {
  const Element e = el("div").cls("a").attr("title", "t").cls("b");
  ASSERT_EQ(e.attributes().size(), 2u);
  // class was set first, so it stays at index 0 after cls("b") replaced "a"; title comes second.
  EXPECT_EQ(e.attributes()[0], std::make_pair(std::string("class"), std::string("b")));
  EXPECT_EQ(*e.attribute("title"), "t");
  EXPECT_EQ(e.attribute("id"), nullptr);
}

// Whatever a text holds, it reaches the page as the content of a text node.
TEST(Element, TextIsNeverMarkup) {
  const std::string hostile = "<img src=x onerror=alert(1)></span><script>alert(2)</script>";
  TestRenderer r({"page", [=] {
                    return el("div").children(hostile, text(hostile),
                                              el("span").text(hostile).attr("title", hostile));
                  }});
  // The hostile string is passed three ways: as a plain child, through text(), and as a span's
  // text and title.
  const TestNode& div = r.get("div");
  // Neither an img nor a script element may appear anywhere in the tree.
  EXPECT_EQ(r.query("img"), nullptr);
  EXPECT_EQ(r.query("script"), nullptr);
  ASSERT_EQ(div.child_nodes().size(), 3u);
  EXPECT_TRUE(div.child_nodes()[0]->is_text());
  EXPECT_EQ(div.child_nodes()[0]->data(), hostile);
  EXPECT_EQ(div.child_nodes()[1]->data(), hostile);
  EXPECT_EQ(r.get("span").text_content(), hostile);
  EXPECT_EQ(r.get("span").attr("title"), hostile);
}

}  // namespace
}  // namespace tagwright::ui
