// Elements inside <svg> are made in the SVG namespace, at first render and when added later, and
// the HTML inside a <foreignObject> is HTML again; text stays text.

#include <gtest/gtest.h>

#include <string>

#include "ui/test_renderer.h"
#include "ui/ui.h"

namespace tagwright::ui {
namespace {

using edit::ElementNamespace;

TEST(SvgNamespace, EveryElementInsideSvgIsMadeAsSvgAndHtmlBelowForeignObjectAsHtml) {
  TestRenderer r;
  Signal<int> bars = r.signal(1);
  const std::string hostile = "<script>alert(1)</script>";
  r.mount({"chart", [bars, hostile] {
             std::vector<Node> rects;
             for (int i = 0; i < bars.get(); ++i) rects.push_back(el("rect").attr("x", std::to_string(i)));
             return el("div").cls("outside").children(
                 el("svg").attr("viewBox", "0 0 10 10").children(
                     el("g").children(Fragment{std::move(rects)}),
                     el("text").text(hostile),
                     el("foreignObject").child(el("div").cls("inside").text("html"))),
                 el("span").text("after"));
           }});
  bars.set(3);  // two rects added by the diff, not the first mount
  r.step();

  struct Case {
    const char* selector;
    std::size_t count;
    ElementNamespace ns;
  };
  const Case cases[] = {
      {"div.outside", 1, ElementNamespace::html}, {"svg", 1, ElementNamespace::svg},
      {"g", 1, ElementNamespace::svg},           {"rect", 3, ElementNamespace::svg},
      {"text", 1, ElementNamespace::svg},        {"foreignObject", 1, ElementNamespace::svg},
      {"div.inside", 1, ElementNamespace::html}, {"span", 1, ElementNamespace::html},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.selector);
    const auto found = r.query_all(c.selector);
    ASSERT_EQ(found.size(), c.count);
    for (const TestNode* node : found) EXPECT_EQ(node->ns(), c.ns);
  }
  // The label is a text node, not markup.
  EXPECT_EQ(r.query("script"), nullptr);
  EXPECT_EQ(r.get("text").text_content(), hostile);
}

}  // namespace
}  // namespace tagwright::ui
