// Keys by name, focus requests and requests to show a row of a list: how an element asks for
// them and what the page is told.

#include <gtest/gtest.h>

#include <string>
#include <variant>
#include <vector>

#include "ui/test_renderer.h"
#include "ui/ui.h"

namespace tagwright::ui {
namespace {

// The edits of type E in every batch so far.
template <class E>
std::vector<E> edits_of(const TestRenderer& r) {
  std::vector<E> found;
  for (const EditBatch& batch : r.batches()) {
    for (const Edit& op : batch.ops) {
      if (const auto* e = std::get_if<E>(&op)) found.push_back(*e);
    }
  }
  return found;
}

TEST(Keys, AKeyGoesToTheNearestElementThatTakesItAndTheBodyToATopLevelOne) {
  TestRenderer r;
  std::vector<std::string> heard;
  auto outer_keys = r.signal(std::vector<std::string>{"Ctrl+F"});
  r.mount({"keys", [&heard, outer_keys] {
             return el("div").cls("outer").on_key(outer_keys.get(), [&heard](const KeyPress& k) { heard.push_back("outer " + k.key); })
                 .child(el("div").cls("inner").on_key([&heard](const KeyPress& k) { heard.push_back("inner " + k.key); })
                            .child(el("span").cls("leaf")));
           }});
  const TestNode& leaf = r.get(".leaf");
  EXPECT_TRUE(r.key(leaf, "ArrowDown"));
  EXPECT_TRUE(r.key(leaf, "Ctrl+F"));
  EXPECT_TRUE(r.key(r.body(), "Ctrl+F"));
  EXPECT_FALSE(r.key(r.body(), "ArrowDown")) << "from the body only top-level elements are asked";
  EXPECT_FALSE(r.key(leaf, "Escape"));
  EXPECT_EQ(heard, (std::vector<std::string>{"inner ArrowDown", "outer Ctrl+F", "outer Ctrl+F"}));

  // The page is told the keys each listener takes, and told again when they change.
  auto listens = edits_of<edit::Listen>(r);
  ASSERT_EQ(listens.size(), 2u);
  EXPECT_EQ(listens[0].keys, (std::vector<std::string>{"Ctrl+F"}));
  EXPECT_EQ(listens[1].keys, navigation_keys());
  outer_keys.set({"Ctrl+F", "Escape"});
  r.step();
  listens = edits_of<edit::Listen>(r);
  ASSERT_EQ(listens.size(), 3u);
  EXPECT_EQ(listens[2].keys, (std::vector<std::string>{"Ctrl+F", "Escape"}));
  EXPECT_TRUE(r.key(leaf, "Escape"));
  EXPECT_EQ(heard.back(), "outer Escape");
}

TEST(Focus, AskedOnceWhenShownAndOnceForEachNewRequest) {
  TestRenderer r;
  auto request = r.signal(std::uint64_t{0});
  auto label = r.signal(std::string("a"));
  r.mount({"focus", [request, label] {
             return el("div").children(el("input").cls("q").focus(request.get()), el("span").text(label.get()));
           }});
  EXPECT_TRUE(edits_of<edit::Focus>(r).empty()) << "request 0 asks for nothing";
  EXPECT_EQ(r.dom().focused(), nullptr);
  const std::vector<std::uint64_t> requests = {1, 1, 2, 2, 5};
  std::size_t expected = 0;
  std::uint64_t last = 0;
  for (std::uint64_t next : requests) {
    request.set(next);
    label.set(label.peek() + "x");  // rendered again either way
    r.step();
    if (next != last) ++expected;
    last = next;
    EXPECT_EQ(edits_of<edit::Focus>(r).size(), expected) << next;
  }
  EXPECT_EQ(r.dom().focused(), &r.get("input.q"));
}

TEST(ShowRow, ScrollsAFarRowIntoViewOncePerRequest) {
  TestRenderer r;
  auto request = r.signal(std::uint64_t{0});
  auto row = r.signal(std::size_t{0});
  r.mount({"list", [request, row] {
             return el("div").cls("wrap").show_row(request.get(), row.get()).child(
                 el("div").cls("body").windowed_rows(
                     5000, [](std::size_t i) { return Node(el("div").cls("row").text(std::to_string(i))); }));
           }});
  const TestNode& body = r.get(".body");
  EXPECT_FALSE(body.scroll_request().has_value());
  row.set(4321);
  request.set(1);
  r.step();
  ASSERT_TRUE(body.scroll_request().has_value());
  EXPECT_EQ(body.scroll_request()->row, 4321u);
  EXPECT_EQ(body.scroll_request()->place, edit::ScrollToRow::Place::nearest);
  // The row is in the page now, and nothing far from it.
  const auto texts = r.texts(".row");
  EXPECT_NE(std::find(texts.begin(), texts.end(), "4321"), texts.end());
  EXPECT_EQ(std::find(texts.begin(), texts.end(), "0"), texts.end());
  // The same request again asks nothing more; a new one does.
  const std::size_t scrolls = edits_of<edit::ScrollToRow>(r).size();
  row.set(10);
  r.step();
  EXPECT_EQ(edits_of<edit::ScrollToRow>(r).size(), scrolls);
  request.set(2);
  r.step();
  EXPECT_EQ(edits_of<edit::ScrollToRow>(r).size(), scrolls + 1);
  EXPECT_EQ(body.scroll_request()->row, 10u);
}

}  // namespace
}  // namespace tagwright::ui
