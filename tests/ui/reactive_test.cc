// The rules of re-rendering: who renders again after a write, how often, and what local state
// survives.

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <tuple>
#include <vector>

#include "ui/test_renderer.h"
#include "ui/ui.h"

namespace tagwright::ui {
namespace {

// The defaulted equality is what the first rerender test relies on to skip a child whose props did
// not change.
struct LabelProps {
  std::string text;
  friend bool operator==(const LabelProps&, const LabelProps&) = default;
};
Node render_label(const LabelProps& props) { return el("span").cls("label").text(props.text); }
// The string is the name render_count counts under and the name a hook-order failure reports.
constexpr Component<LabelProps> label{"test::label", render_label};

struct ReaderProps {
  Signal<int> value;
  friend bool operator==(const ReaderProps&, const ReaderProps&) = default;
};
// Reading props.value.get() during the render subscribes this component to the signal; holder,
// which only stores the handle, does not.
Node render_reader(const ReaderProps& props) {
  return el("span").cls("reader").text(std::to_string(props.value.get()));
}
constexpr Component<ReaderProps> reader{"test::reader", render_reader};
Node render_other_reader(const ReaderProps& props) {
  return el("span").cls("other").text(std::to_string(props.value.get()));
}
constexpr Component<ReaderProps> other_reader{"test::other_reader", render_other_reader};
// Holds the handle but never reads it.
Node render_holder(const ReaderProps&) { return el("span").cls("holder"); }
constexpr Component<ReaderProps> holder{"test::holder", render_holder};

// The parent reads tick and renders again, but label gets equal props and is not rendered. Its
// earlier output stays, giving "1fixed".
TEST(Rerender, AChildWithEqualPropsIsNotRenderedAgain) {
  TestRenderer r;
  auto tick = r.signal(0);
  r.mount({"parent", [=] {
             return el("div").children(std::to_string(tick.get()), label({"fixed"}));
           }});
  tick.set(1);
  r.step();
  EXPECT_EQ(r.render_count("parent"), 2u);
  EXPECT_EQ(r.render_count("test::label"), 1u);
  EXPECT_EQ(r.get("div").text_content(), "1fixed");
}

TEST(Rerender, AChildWithUnequalPropsIsRenderedAgain) {
  TestRenderer r;
  auto text = r.signal(std::string("one"));
  r.mount({"parent", [=] { return el("div").child(label({text.get()})); }});
  text.set("two");
  r.step();
  EXPECT_EQ(r.render_count("test::label"), 2u);
  EXPECT_EQ(r.get(".label").text_content(), "two");
}

// Only reader and other_reader call get(), so only they render again. The parent passes the handle
// without reading it and holder never reads it, so both stay at one render.
TEST(Rerender, AValueReadByTwoComponentsRerendersBothAndNoOneElse) {
  TestRenderer r;
  auto value = r.signal(1);
  r.mount({"parent", [=] {
             return el("div").children(reader({value}), other_reader({value}), holder({value}));
           }});
  value.set(2);
  r.step();
  EXPECT_EQ(r.render_count("test::reader"), 2u);
  EXPECT_EQ(r.render_count("test::other_reader"), 2u);
  EXPECT_EQ(r.render_count("test::holder"), 1u);
  EXPECT_EQ(r.render_count("parent"), 1u);
  EXPECT_EQ(r.get(".reader").text_content(), "2");
  EXPECT_EQ(r.get(".other").text_content(), "2");
}

// Three writes in one handler give one frame and one batch. a ends at 2 because the second a.get()
// already sees the first write.
TEST(Rerender, WritesInOneHandlerMakeOneFrame) {
  TestRenderer r;
  auto a = r.signal(0);
  auto b = r.signal(0);
  r.mount({"parent", [=] {
             return el("div").children(
                 reader({a}), other_reader({b}),
                 el("button").on_click([=] {
                   a.set(a.get() + 1);
                   b.set(b.get() + 1);
                   a.set(a.get() + 1);
                 }));
           }});
  // Counts are taken after mount, so only what the click causes is measured.
  const std::size_t frames = r.frames_requested();
  const std::size_t batches = r.batches_applied();
  r.click(r.get("button"));
  EXPECT_EQ(r.frames_requested(), frames + 1);
  EXPECT_EQ(r.batches_applied(), batches + 1);
  EXPECT_EQ(r.render_count("test::reader"), 2u);
  EXPECT_EQ(r.render_count("test::other_reader"), 2u);
  EXPECT_EQ(r.get(".reader").text_content(), "2");
  EXPECT_EQ(r.get(".other").text_content(), "1");
}

struct DerivedProps {
  Signal<int> value;
  int doubled;
  friend bool operator==(const DerivedProps&, const DerivedProps&) = default;
};
Node render_derived(const DerivedProps& p) {
  return el("span").cls("derived").text(std::to_string(p.value.get()) + "/" +
                                         std::to_string(p.doubled));
}
constexpr Component<DerivedProps> derived{"test::derived", render_derived};

// The parent reads the value and hands a derived prop to a child that reads the same value:
// each renders once per write, and the child sees the new value in both ways.
TEST(Rerender, DiamondRendersEachComponentOnce) {
  TestRenderer r;
  auto value = r.signal(1);
  r.mount({"parent", [=] {
             return el("div").children(std::to_string(value.get()),
                                       derived({value, value.get() * 2}));
           }});
  // One write dirties both parent and derived. derived renders once with value 5 and doubled 10,
  // not once for the signal and again for its new prop.
  value.set(5);
  r.step();
  EXPECT_EQ(r.render_count("parent"), 2u);
  EXPECT_EQ(r.render_count("test::derived"), 2u);
  EXPECT_EQ(r.get(".derived").text_content(), "5/10");
}

// The parent never calls get(), so it is not subscribed and only reader renders.
TEST(Rerender, AChildRendersWithoutItsParentWhenOnlyItReadTheValue) {
  TestRenderer r;
  auto value = r.signal(1);
  r.mount({"parent", [=] { return el("div").child(reader({value})); }});
  value.set(3);
  r.step();
  EXPECT_EQ(r.render_count("parent"), 1u);
  EXPECT_EQ(r.render_count("test::reader"), 2u);
}

// get() inside a handler subscribes nothing: after the click, writing value asks for no frame and
// leaves step() with nothing to do.
TEST(Rerender, AValueReadOnlyInAHandlerSubscribesNoOne) {
  TestRenderer r;
  auto value = r.signal(1);
  auto shown = r.signal(0);
  r.mount({"parent", [=] {
             return el("button").text(std::to_string(shown.get())).on_click([=] {
               shown.set(value.get() * 10);
             });
           }});
  // The handler reads value 1 and writes shown = 10.
  r.click(r.get("button"));
  EXPECT_EQ(r.get("button").text_content(), "10");
  const std::size_t frames = r.frames_requested();
  value.set(2);
  EXPECT_EQ(r.frames_requested(), frames);
  EXPECT_FALSE(r.step());
}

// The parent renders again but its output, "positive", is unchanged, so no batch is sent.
TEST(Rerender, AWriteWithNothingToShowSendsNoBatch) {
  TestRenderer r;
  auto value = r.signal(1);
  r.mount({"parent", [=] { return el("div").text(value.get() > 0 ? "positive" : "not"); }});
  const std::size_t batches = r.batches_applied();
  value.set(2);
  r.step();
  EXPECT_EQ(r.render_count("parent"), 2u);
  EXPECT_EQ(r.batches_applied(), batches);
}

// Writing the value a number, flag or optional already holds is no change at all: no frame is
// asked for, no one renders, and the version that caches key on stays.
TEST(Rerender, WritingAnEqualNumberFlagOrOptionalChangesNothing) {
  TestRenderer r;
  auto number = r.signal(7);
  auto flag = r.signal(true);
  auto none = r.signal(std::optional<std::size_t>());
  auto some = r.signal(std::optional<std::size_t>(3));
  r.mount({"parent", [=] {
             return el("div").text(std::to_string(number.get()) + (flag.get() ? "y" : "n") +
                                   (none.get() ? "?" : "-") + std::to_string(some.get().value_or(0)));
           }});
  const std::size_t frames = r.frames_requested();
  const auto versions = std::tuple(number.version(), flag.version(), none.version(), some.version());
  // Each write matches the value already held. For these types the write is dropped: no frame, no
  // render, and the version stays the same.
  number.set(7);
  flag.set(true);
  none.set(std::nullopt);
  some.set(3);
  EXPECT_EQ(r.frames_requested(), frames);
  EXPECT_FALSE(r.step());
  EXPECT_EQ(r.render_count("parent"), 1u);
  EXPECT_EQ(std::tuple(number.version(), flag.version(), none.version(), some.version()), versions);

  // A real change: some goes from 3 to empty, so value_or gives 0 and the text reads "7y-0".
  some.set(std::nullopt);
  r.step();
  EXPECT_EQ(r.render_count("parent"), 2u);
  EXPECT_EQ(r.get("div").text_content(), "7y-0");
}

// A string or a list may be large: it is not compared, and writing one renders its readers.
TEST(Rerender, WritingAnEqualStringStillRendersItsReaders) {
  // Strings are not compared: an equal write still raises the version by one and renders the
  // reader.
  TestRenderer r;
  auto text = r.signal(std::string("same"));
  r.mount({"parent", [=] { return el("div").text(text.get()); }});
  const auto version = text.version();
  text.set("same");
  r.step();
  EXPECT_EQ(r.render_count("parent"), 2u);
  EXPECT_EQ(text.version(), version + 1);
}

// notify(): a value that changed where no write shows it (the rows behind a list grew) renders its
// readers, and only them, as a write would.
TEST(Rerender, NotifyRendersTheReadersOfAnUnchangedValue) {
  TestRenderer r;
  auto rows = r.signal(std::make_shared<std::vector<int>>(std::vector<int>{1}));
  auto other = r.signal(0);
  r.mount({"parent", [=] { return el("div").children(std::to_string(rows.get()->size()), reader({other})); }});
  // peek() reads without subscribing, and the push through the shared pointer tells no one.
  // notify() then raises the version and renders the parent, the only reader, so the text becomes
  // "20" (size 2, then reader's 0).
  rows.peek()->push_back(2);
  const auto version = rows.version();
  rows.notify();
  EXPECT_TRUE(r.step());
  EXPECT_EQ(r.render_count("parent"), 2u);
  EXPECT_EQ(r.render_count("test::reader"), 1u);
  EXPECT_EQ(rows.version(), version + 1);
  EXPECT_EQ(r.get("div").text_content(), "20");
}

TEST(Rerender, ARemovedComponentNoLongerRendersForWhatItRead) {
  TestRenderer r;
  auto value = r.signal(1);
  auto shown = r.signal(true);
  r.mount({"parent", [=] { return el("div").child(when(shown.get(), reader({value}))); }});
  // when(false) removes reader, and with it its subscription: writing value afterwards asks for no
  // frame.
  shown.set(false);
  r.step();
  EXPECT_EQ(r.query(".reader"), nullptr);
  const std::size_t frames = r.frames_requested();
  value.set(2);
  EXPECT_EQ(r.frames_requested(), frames);
  EXPECT_EQ(r.render_count("test::reader"), 1u);
}

// ---- local state (hooks)

Node render_counter(const LabelProps& props) {
  // Local state belongs to the instance and is matched by call order in the render: count takes
  // the first slot, note the second.
  auto count = use_signal(0);
  auto note = use_signal(std::string("-"));
  return el("button").cls("counter").text(props.text + ":" + std::to_string(count.get()) + note.get())
      .on_click([=] {
        count.set(count.get() + 1);
        note.set("+");
      });
}
constexpr Component<LabelProps> counter{"test::counter", render_counter};

// Two instances of one component at different places. The second is clicked twice, and after the
// parent renders again the first still shows 0.
TEST(LocalState, EachInstanceKeepsItsOwnAcrossRendersOfItsParent) {
  TestRenderer r;
  auto tick = r.signal(0);
  r.mount({"parent", [=] {
             return el("div").children(std::to_string(tick.get()), counter({"a"}), counter({"b"}));
           }});
  const auto buttons = r.query_all(".counter");
  ASSERT_EQ(buttons.size(), 2u);
  r.click(*buttons[1]);
  r.click(*buttons[1]);
  tick.set(1);
  r.step();
  const auto after = r.query_all(".counter");
  EXPECT_EQ(after[0]->text_content(), "a:0-");
  EXPECT_EQ(after[1]->text_content(), "b:2+");
}

// Props change from a to z, but the count of 1 survives.
TEST(LocalState, PropsThatChangeDoNotResetIt) {
  TestRenderer r;
  auto name = r.signal(std::string("a"));
  r.mount({"parent", [=] { return el("div").child(counter({name.get()})); }});
  r.click(r.get(".counter"));
  name.set("z");
  r.step();
  EXPECT_EQ(r.get(".counter").text_content(), "z:1+");
}

// Removing the component discards its state, so when shown again it starts at 0 with note "-".
TEST(LocalState, AComponentRemovedAndShownAgainStartsAfresh) {
  TestRenderer r;
  auto shown = r.signal(true);
  r.mount({"parent", [=] { return el("div").child(when(shown.get(), counter({"a"}))); }});
  r.click(r.get(".counter"));
  EXPECT_EQ(r.get(".counter").text_content(), "a:1+");
  shown.set(false);
  r.step();
  shown.set(true);
  r.step();
  EXPECT_EQ(r.get(".counter").text_content(), "a:0-");
}

// label replaces counter at the same child position, which ends the counter; switching back builds
// a new instance.
TEST(LocalState, AnotherComponentAtTheSamePositionIsANewInstance) {
  TestRenderer r;
  auto first = r.signal(true);
  r.mount({"parent", [=] {
             return el("div").child(first.get() ? counter({"a"}) : label({"plain"}));
           }});
  r.click(r.get(".counter"));
  first.set(false);
  r.step();
  EXPECT_EQ(r.get(".label").text_content(), "plain");
  first.set(true);
  r.step();
  EXPECT_EQ(r.get(".counter").text_content(), "a:0-");
}

// Which hook type fills the first slot depends on props, so changing the text breaks the order of
// hook calls between renders.
Node render_unsteady(const LabelProps& props) {
  if (props.text == "int first") {
    auto a = use_signal(0);
    (void)a;
  } else {
    auto b = use_signal(std::string());
    (void)b;
  }
  return el("div");
}
constexpr Component<LabelProps> unsteady{"test::unsteady", render_unsteady};

TEST(LocalStateDeathTest, HooksCalledInAnotherOrderStopWithTheComponentsName) {
  // The process must stop with a message that names the component.
  EXPECT_DEATH(
      {
        TestRenderer r;
        auto which = r.signal(std::string("int first"));
        r.mount({"parent", [=] { return unsteady({which.get()}); }});
        which.set("string first");
        r.step();
      },
      "test::unsteady");
}

TEST(LocalStateDeathTest, UseSignalOutsideARenderStops) {
  // Called at top level, with no component rendering.
  EXPECT_DEATH({ use_signal(0); }, "outside a component's render");
}

// windowed_rows calls the row builder as a plain function, not as a component, so a hook inside it
// stops.
TEST(LocalStateDeathTest, UseSignalInAWindowedRowStops) {
  EXPECT_DEATH(
      {
        TestRenderer r({"list", [] {
                          return el("div").windowed_rows(3, [](std::size_t) {
                            return Node(el("div").text(std::to_string(use_signal(0).get())));
                          });
                        }});
      },
      "while building a row of list");
}

TEST(LocalStateDeathTest, AnUnboundHandleStops) {
  // A default-constructed Signal is bound to no state, so reading it stops.
  EXPECT_DEATH({ Signal<int>().get(); }, "before use_signal or create_signal");
}

// A row may be a component, with state of its own.
TEST(LocalState, ARowThatIsAComponentKeepsItsState) {
  // Each row is a counter instance with its own state: only r1 was clicked, so only it shows 1 and
  // +.
  TestRenderer r({"list", [] {
                    return el("div").windowed_rows(
                        2, [](std::size_t i) { return counter({"r" + std::to_string(i)}); });
                  }});
  r.click(*r.query_all(".counter")[1]);
  EXPECT_EQ(r.texts(".counter"), (std::vector<std::string>{"r0:0-", "r1:1+"}));
}

// Outside a render or a handler there is no page to run a script in, however many runtimes live.
TEST(EvalScriptDeathTest, OutsideAHandlerStops) {
  // A renderer exists, but eval_script is called at top level rather than inside a render or
  // handler.
  EXPECT_DEATH(
      {
        TestRenderer r({"page", [] { return el("div"); }});
        eval_script("1");
      },
      "eval_script called outside a component's render or handler");
}

// Renderers are created before and after r, yet only r, which is dispatching the click, records
// the script.
TEST(EvalScript, GoesToTheSurfaceOfTheRuntimeRunningTheHandler) {
  TestRenderer other;
  TestRenderer r({"page", [] {
                    return el("button").on_click([] { eval_script("navigator.clipboard"); });
                  }});
  TestRenderer newest;
  r.click(r.get("button"));
  EXPECT_EQ(r.scripts(), std::vector<std::string>{"navigator.clipboard"});
  EXPECT_TRUE(other.scripts().empty());
  EXPECT_TRUE(newest.scripts().empty());
}

}  // namespace
}  // namespace tagwright::ui
