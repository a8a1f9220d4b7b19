/*
 * Tests the find bar by mounting it in a test renderer with its props held in a signal, then
 * checking the rendered nodes, the focus and the callbacks its controls invoke. The Bar fixture
 * replaces every callback in the props with one that appends a word to `calls`, so a test checks
 * the order of requests as one list of strings. Focus follows `focus_request`: a request of 1
 * focuses the query input on mount, and raising it to 2 focuses it again after the next `step`.
 */
#include "components/find_bar/find_bar.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/test_renderer.h"

namespace tagwright::components::find_bar {
namespace {

using ui::TestNode;

// The bar with the props a signal holds, and a record of what its controls asked for.
struct Bar {
  ui::TestRenderer r;
  ui::Signal<FindBarProps> props = r.signal(FindBarProps{});
  std::vector<std::string> calls;

  // The callbacks are set on the given props before they are stored, so any callbacks a test
  // passes in are overwritten. Each lambda captures `this`, so the records land in this Bar's
  // `calls`.
  explicit Bar(FindBarProps shown) {
    shown.set_query = [this](const std::string& text) { calls.push_back("query " + text); };
    shown.step = [this](bool forward) { calls.push_back(forward ? "next" : "previous"); };
    shown.set_only_matches = [this](bool on) { calls.push_back(on ? "only" : "all"); };
    shown.close = [this] { calls.push_back("close"); };
    props.set(std::move(shown));
    // The render function captures the signal handle by value and reads it with get(), so a later
    // set or update shows up once the renderer steps.
    r.mount({"bar", [p = props] { return find_bar(p.get()); }});
  }
  const TestNode& input() const { return r.get(".find-bar input.find-input"); }
};

TEST(FindBar, ShowsTheQueryItsStatusAndTheControls) {
  Bar bar({.query = "35=D", .status = "2 of 3", .only_matches = true, .focus_request = 1});
  const TestNode& root = bar.r.get(".find-bar");
  EXPECT_EQ(root.attr("role"), "search");
  EXPECT_EQ(bar.input().value(), "35=D");
  EXPECT_EQ(bar.input().attr("aria-label"), "Find");
  // Without an error the status element has only its base class. The next test shows find-error
  // added when there is one.
  EXPECT_EQ(bar.r.get(".find-status").attr("class"), "find-status");
  EXPECT_EQ(bar.r.get(".find-status").text_content(), "2 of 3");
  EXPECT_EQ(bar.r.texts(".find-bar button"), (std::vector<std::string>{"Previous", "Next", "Close"}));
  EXPECT_TRUE(bar.r.get(".find-bar input[type=checkbox]").checked());
  // The expected label text includes its leading space.
  EXPECT_EQ(bar.r.get(".find-bar label").text_content(), " Only matches");
  // Shown with a focus request, the query has the focus.
  EXPECT_EQ(bar.r.dom().focused(), &bar.input());
}

TEST(FindBar, AMalformedQueryShowsItsErrorInsteadOfTheStatus) {
  // The status "3 matches" is given but not shown: an error takes its place and adds the
  // find-error class.
  Bar bar({.query = "=X", .status = "3 matches", .error = "Missing tag before \"=\": =X"});
  EXPECT_EQ(bar.r.get(".find-status").attr("class"), "find-status find-error");
  EXPECT_EQ(bar.r.get(".find-status").text_content(), "Missing tag before \"=\": =X");
  // Without a focus request nothing takes the focus.
  EXPECT_EQ(bar.r.dom().focused(), nullptr);
}

TEST(FindBar, KeysAndControlsAskForWhatTheyDo) {
  Bar bar({.query = "a"});
  // Typing reports the input's whole new value, "query ab", not only the added character.
  bar.r.input(bar.input(), "ab");
  // key returns true when the bar handles the key. Enter and Shift+Enter make the same calls as
  // Next and Previous.
  EXPECT_TRUE(bar.r.key(bar.input(), "Enter"));
  EXPECT_TRUE(bar.r.key(bar.input(), "Shift+Enter"));
  bar.r.click(bar.r.get_by_text("Next"));
  bar.r.click(bar.r.get_by_text("Previous"));
  bar.r.change(bar.r.get(".find-bar input[type=checkbox]"), true);
  bar.r.click(bar.r.get_by_text("Close"));
  // Escape on a button inside the bar also closes, so "close" is recorded twice: once for the
  // click and once for the key.
  EXPECT_TRUE(bar.r.key(bar.r.get(".find-bar button"), "Escape"));
  // Other keys are not the bar's.
  EXPECT_FALSE(bar.r.key(bar.input(), "ArrowDown"));
  // Ctrl+Enter is not taken, so holding Ctrl does not step like Enter or Shift+Enter.
  EXPECT_FALSE(bar.r.key(bar.input(), "Ctrl+Enter"));
  EXPECT_EQ(bar.calls, (std::vector<std::string>{"query ab", "next", "previous", "next", "previous", "only", "close",
                                                 "close"}));
}

TEST(FindBar, EachNewFocusRequestFocusesTheQueryOnceMore) {
  Bar bar({.query = "x", .focus_request = 1});
  const auto focus_edits = [&] {
    std::size_t n = 0;
    for (const ui::EditBatch& batch : bar.r.batches()) {
      // The count runs over every batch recorded since mount, so it is cumulative and never goes
      // down between checks.
      for (const ui::Edit& op : batch.ops) n += std::holds_alternative<ui::edit::Focus>(op) ? 1 : 0;
    }
    return n;
  };
  EXPECT_EQ(focus_edits(), 1u);
  // Rendered again for something else: no focus asked.
  bar.props.update([](FindBarProps& p) { p.status = "1 match"; });
  // Only the status changed, so the re-render asks for no focus and the count stays at 1.
  bar.r.step();
  EXPECT_EQ(focus_edits(), 1u);
  bar.props.update([](FindBarProps& p) { p.focus_request = 2; });
  bar.r.step();
  EXPECT_EQ(focus_edits(), 2u);
}

}  // namespace
}  // namespace tagwright::components::find_bar
