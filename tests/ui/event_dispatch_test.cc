// Events from the page reach the handler of the node they name, as built by the latest render.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/test_renderer.h"
#include "ui/ui.h"

namespace tagwright::ui {
namespace {

// Held through a shared_ptr that each handler lambda captures by value, so every handler appends
// to the one list the test reads.
struct Log {
  std::vector<std::string> entries;
};

TEST(EventDispatch, AClickGoesToTheNearestListeningAncestor) {
  auto log = std::make_shared<Log>();
  TestRenderer r({"page", [log] {
                    return el("div").cls("row").on_click([log] { log->entries.push_back("row"); })
                        .children(el("span").cls("cell").children(el("b").text("deep")),
                                  el("button").on_click([log] { log->entries.push_back("button"); })
                                      .text("inner"));
                  }});
  // b and the span have no handler, so the click climbs to the row. The button's own handler then
  // takes its click and the row's does not run, so dispatch stops at the first listener.
  EXPECT_TRUE(r.click(r.get("b")));
  EXPECT_TRUE(r.click(r.get("button")));
  EXPECT_EQ(log->entries, (std::vector<std::string>{"row", "button"}));
}

// Left and right clicks each go to the nearest node listening to their own kind: a right click
// on the button reaches the row, which listens to it, and runs no click handler.
TEST(EventDispatch, ARightClickGoesToTheNearestAncestorListeningToIt) {
  auto log = std::make_shared<Log>();
  TestRenderer r({"page", [log] {
                    return el("div").cls("row")
                        .on_click([log] { log->entries.push_back("row click"); })
                        .on_context_menu([log] { log->entries.push_back("row menu"); })
                        .children(el("span").children(el("b").text("deep")),
                                  el("button").on_click([log] { log->entries.push_back("button click"); }));
                  }});
  // From b, the right click climbs to the row's context-menu handler. From the button it skips the
  // button's click handler and also reaches the row.
  EXPECT_TRUE(r.context_menu(r.get("b")));
  EXPECT_TRUE(r.context_menu(r.get("button")));
  EXPECT_TRUE(r.click(r.get("button")));
  EXPECT_EQ(log->entries, (std::vector<std::string>{"row menu", "row menu", "button click"}));
}

TEST(EventDispatch, EachEventCarriesItsData) {
  auto log = std::make_shared<Log>();
  TestRenderer r({"page", [log] {
                    return el("div").children(
                        el("textarea").on_input([log](const std::string& v) {
                          log->entries.push_back("input:" + v);
                        }),
                        el("input").attr("type", "checkbox").on_change([log](bool on) {
                          log->entries.push_back(on ? "change:on" : "change:off");
                        }));
                  }});
  // The value reaches the handler byte for byte, CR LF included.
  r.input(r.get("textarea"), "35=D\r\n");
  r.change(r.get("input"), true);
  r.change(r.get("input"), false);
  EXPECT_EQ(log->entries,
            (std::vector<std::string>{"input:35=D\r\n", "change:on", "change:off"}));
}

// A handler holds what the render that built it saw: after a re-render the new one runs.
TEST(EventDispatch, TheHandlerOfTheLatestRenderRuns) {
  // Built empty so the signals exist before mount. The render reads text, which subscribes it, so
  // set plus step renders again.
  TestRenderer r;
  auto text = r.signal(std::string("first"));
  auto copied = r.signal(std::vector<std::string>());
  r.mount({"page", [=] {
             const std::string shown = text.get();
             // shown is captured by value, so each render's handler records the text that render
             // displayed.
             return el("button").text(shown).on_click(
                 [=] { copied.update([&](auto& all) { all.push_back(shown); }); });
           }});
  r.click(r.get("button"));
  // After this write and step, the button carries a handler built by the new render.
  text.set("second");
  r.step();
  r.click(r.get("button"));
  EXPECT_EQ(copied.get(), (std::vector<std::string>{"first", "second"}));
}

TEST(EventDispatch, MessagesForUnknownOrRemovedNodesAreIgnored) {
  auto log = std::make_shared<Log>();
  TestRenderer r;
  auto shown = r.signal(true);
  r.mount({"page", [=] {
             return el("div").child(when(shown.get(), el("button")
                                                         .on_click([log] { log->entries.push_back("click"); })
                                                         .on_context_menu([log] { log->entries.push_back("menu"); })));
           }});
  // The id is read while the button exists; after the next step no node has it.
  const NodeId button = r.get("button").id();
  shown.set(false);
  r.step();
  namespace m = page_message;
  // Clicks, right clicks, input, scroll and keys aimed at the removed button, clicks and right
  // clicks at 999 (which no node has) and at id 0, plus Ready and Painted. None may run a handler
  // or leave a render pending.
  for (const PageMessage& message :
       {PageMessage(m::Click{button}), PageMessage(m::Click{999}), PageMessage(m::ContextMenu{button}),
        PageMessage(m::ContextMenu{999}), PageMessage(m::Input{button, "x"}),
        PageMessage(m::Scroll{button, {.top = 5, .viewport_height = 5}}), PageMessage(m::KeyDown{button, "End"}),
        PageMessage(m::Click{0}), PageMessage(m::Ready{}), PageMessage(m::Painted{1})}) {
    r.deliver(message);
  }
  // step() returns false when nothing was waiting to render.
  EXPECT_FALSE(r.step());
  EXPECT_TRUE(log->entries.empty());
}

TEST(EventDispatch, AnEventOnANodeWithoutThatHandlerDoesNothing) {
  TestRenderer r({"page", [] { return el("div").child(el("span").text("plain")); }});
  // No node from the span up listens, so both helpers report false.
  EXPECT_FALSE(r.click(r.get("span")));
  EXPECT_FALSE(r.context_menu(r.get("span")));
  // The same events sent as raw page messages must also leave nothing to render.
  r.deliver(page_message::Click{r.get("span").id()});
  r.deliver(page_message::ContextMenu{r.get("span").id()});
  EXPECT_FALSE(r.step());
}

}  // namespace
}  // namespace tagwright::ui
