// The diff: for each kind of change between two renders, exactly the edits that bring the page
// along, and a page that then matches a fresh render of the new tree.

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

#include "ui/protocol.h"
#include "ui/test_renderer.h"
#include "ui/ui.h"

namespace tagwright::ui {
namespace {

// A component rendering a b, then an i only when show is set, used to check where a component's
// new node lands among its parent's children.
struct PartProps {
  bool show;
  friend bool operator==(const PartProps&, const PartProps&) = default;
};
// Both nodes sit directly in the parent. In the component case the b is 2 and the span 3, so the
// newly shown i, 4, goes before span 3.
Node render_part(const PartProps& props) { return fragment(el("b"), when(props.show, el("i"))); }
constexpr Component<PartProps> part{"test::part", render_part};

using Tree = Node (*)();

// One kind of change: the page renders before, then after, from a single mount.
struct DiffCase {
  const char* name;
  Tree before;
  Tree after;
  // The edits of the frame that follows, as the page receives them. Ids count from 1 in the
  // order the first render created the nodes, depth first.
  const char* ops;
};

// Each op names the edit, then ids. insert gives the parent, the child, and the node to go before,
// with null meaning append and 0 meaning the body. In "a middle child is removed" the div is 1,
// the spans are 2, 4 and 6, and their texts are 3, 5 and 7, so text 5 becomes "c" and span 6 goes.
// nothing() takes no id, so in "a slot shown" the last span is 3. A new handler on the same events
// sends nothing.
const DiffCase CASES[] = {
    {"a class changes",
     [] { return Node(el("div").cls("a").text("x")); },
     [] { return Node(el("div").cls("b").text("x")); },
     R"([["set_attr",1,"class","b"]])"},
    {"an attribute is added",
     [] { return Node(el("div").cls("a").text("x")); },
     [] { return Node(el("div").cls("a").attr("title", "t").text("x")); },
     R"([["set_attr",1,"title","t"]])"},
    {"an attribute is removed",
     [] { return Node(el("div").cls("a").attr("title", "t").text("x")); },
     [] { return Node(el("div").cls("a").text("x")); },
     R"([["remove_attr",1,"title"]])"},
    {"a text changes",
     [] { return Node(el("div").cls("a").text("x")); },
     [] { return Node(el("div").cls("a").text("y")); },
     R"([["set_text",2,"y"]])"},
    {"a child is appended",
     [] { return Node(el("div").cls("a").text("x")); },
     [] { return Node(el("div").cls("a").text("x").child(el("span"))); },
     R"([["element",3,"span"],["insert",1,3,null]])"},
    {"the last child is removed",
     [] { return Node(el("div").cls("a").text("x").child(el("span"))); },
     [] { return Node(el("div").cls("a").text("x")); },
     R"([["remove",3]])"},
    {"a middle child is removed: positions shift, the last goes",
     [] { return Node(el("div").children(el("span").text("a"), el("span").text("b"),
                                         el("span").text("c"))); },
     [] { return Node(el("div").children(el("span").text("a"), el("span").text("c"))); },
     R"([["set_text",5,"c"],["remove",6]])"},
    {"a new tag builds a new element before the old one, which goes",
     [] { return Node(el("div").cls("a").text("x")); },
     [] { return Node(el("p").cls("a").text("x")); },
     R"([["element",3,"p"],["set_attr",3,"class","a"],["text",4,"x"],["insert",3,4,null],
         ["insert",0,3,1],["remove",1]])"},
    {"a text becomes an element",
     [] { return Node(el("div").text("x")); },
     [] { return Node(el("div").child(el("span"))); },
     R"([["element",3,"span"],["insert",1,3,2],["remove",2]])"},
    {"a listener is added",
     [] { return Node(el("div").cls("a").text("x")); },
     [] { return Node(el("div").cls("a").text("x").on_click([] {})); },
     R"([["listen",1,"click"]])"},
    {"a right-click listener is added beside the click one",
     [] { return Node(el("div").cls("a").text("x").on_click([] {})); },
     [] { return Node(el("div").cls("a").text("x").on_click([] {}).on_context_menu([] {})); },
     R"([["listen",1,"contextmenu"]])"},
    {"a right-click listener is removed",
     [] { return Node(el("div").on_click([] {}).on_context_menu([] {})); },
     [] { return Node(el("div").on_click([] {})); },
     R"([["unlisten",1,"contextmenu"]])"},
    {"listeners are removed",
     [] { return Node(el("input").on_input([](const std::string&) {}).on_change([](bool) {})); },
     [] { return Node(el("input").on_change([](bool) {})); },
     R"([["unlisten",1,"input"]])"},
    {"nothing changes but the handler",
     [] { return Node(el("div").cls("a").text("x").on_click([] {})); },
     [] { return Node(el("div").cls("a").text("x").on_click([] { (void)0; })); },
     R"([])"},
    {"a slot shown goes before the nodes after it",
     [] { return Node(el("div").children(el("span"), nothing(), el("span").cls("last"))); },
     [] { return Node(el("div").children(el("span"), el("em"), el("span").cls("last"))); },
     R"([["element",4,"em"],["insert",1,4,3]])"},
    {"a slot hidden",
     [] { return Node(el("div").children(el("span"), el("em"), el("span").cls("last"))); },
     [] { return Node(el("div").children(el("span"), nothing(), el("span").cls("last"))); },
     R"([["remove",3]])"},
    {"a component's new node goes before its parent's next child",
     [] { return Node(el("div").children(part({false}), el("span"))); },
     [] { return Node(el("div").children(part({true}), el("span"))); },
     R"([["element",4,"i"],["insert",1,4,3]])"},
    {"a node added at the end of the body",
     [] { return fragment(el("style").text("css")); },
     [] { return fragment(el("style").text("css"), el("div").cls("root")); },
     R"([["element",3,"div"],["set_attr",3,"class","root"],["insert",0,3,null]])"},
    {"a spacer's height changes",
     [] { return Node(el("div").child(spacer(10))); },
     [] { return Node(el("div").child(spacer(20))); },
     R"([["set_height",2,20.0]])"},
    {"a spacer is never patched into a plain element",
     [] { return Node(el("div").child(spacer(10))); },
     [] { return Node(el("div").child(el("div"))); },
     R"([["element",3,"div"],["insert",1,3,2],["remove",2]])"},
};

// batch_to_json gives the whole batch; only its ops are compared.
nlohmann::json ops_of(const EditBatch& batch) {
  return nlohmann::json::parse(batch_to_json(batch))["ops"];
}

// Each case gets its own renderer, so ids count from 1 again.
TEST(Diff, EachKindOfChangeSendsOnlyItsEdits) {
  for (const DiffCase& c : CASES) {
    SCOPED_TRACE(c.name);
    TestRenderer r;
    auto later = r.signal(false);
    const Tree before = c.before;
    const Tree after = c.after;
    // The signal is false at mount, so ids are given by the before tree.
    r.mount({"page", [=] { return later.get() ? after() : before(); }});
    const std::size_t batches = r.batches_applied();
    later.set(true);
    r.step();
    const nlohmann::json sent =
        r.batches_applied() == batches ? nlohmann::json::array() : ops_of(r.batches().back());
    // Printing sent shows on a mismatch what actually went out.
    EXPECT_EQ(sent, nlohmann::json::parse(c.ops)) << sent.dump();

    // A renderer given the after tree alone: equal markup shows the patched page matches a fresh
    // build.
    TestRenderer fresh({"page", [=] { return after(); }});
    EXPECT_EQ(r.body().markup(), fresh.body().markup());
  }
}

TEST(Diff, TheFirstBatchBuildsEachElementBeforeAttachingIt) {
  TestRenderer r({"page", [] {
                    return Node(el("ul").cls("list").children(el("li").text("one"), "two"));
                  }});
  // Mounting through the constructor applies exactly one batch.
  ASSERT_EQ(r.batches_applied(), 1u);
  EXPECT_EQ(r.batches()[0].seq, 1u);
  // Trace: ul 1 gets its class, li 2 gets text 3, li goes into ul, text 4 follows, and ul joins
  // the body, 0, last of all.
  EXPECT_EQ(ops_of(r.batches()[0]), nlohmann::json::parse(R"([
      ["element",1,"ul"],["set_attr",1,"class","list"],
      ["element",2,"li"],["text",3,"one"],["insert",2,3,null],["insert",1,2,null],
      ["text",4,"two"],["insert",1,4,null],
      ["insert",0,1,null]])"));
}

TEST(Diff, BatchesCountUpFromOne) {
  TestRenderer r;
  auto n = r.signal(0);
  r.mount({"page", [=] { return el("b").text(std::to_string(n.get())); }});
  // Each set changes the text, so each step applies one batch: the mount's batch plus three makes
  // 4, numbered 1 to 4.
  for (int i = 1; i <= 3; ++i) {
    n.set(i);
    r.step();
  }
  ASSERT_EQ(r.batches_applied(), 4u);
  for (std::size_t i = 0; i < 4; ++i) EXPECT_EQ(r.batches()[i].seq, i + 1);
}

}  // namespace
}  // namespace tagwright::ui
