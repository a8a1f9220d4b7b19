// Controlled inputs: the page shows what the component renders, the page is written only when
// it holds something else, and what the page just reported is never sent back.

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>

#include "ui/test_renderer.h"
#include "ui/ui.h"

namespace tagwright::ui {
namespace {

// Counts SetValue edits from batch from_batch to the last. Tests pass batches_applied() taken
// before an action, so only that action's batches are counted.
std::size_t value_writes(const TestRenderer& r, std::size_t from_batch = 0) {
  std::size_t writes = 0;
  for (std::size_t i = from_batch; i < r.batches().size(); ++i) {
    for (const Edit& op : r.batches()[i].ops) writes += std::holds_alternative<edit::SetValue>(op);
  }
  return writes;
}

// The same count, for SetChecked edits.
std::size_t checked_writes(const TestRenderer& r, std::size_t from_batch = 0) {
  std::size_t writes = 0;
  for (std::size_t i = from_batch; i < r.batches().size(); ++i) {
    for (const Edit& op : r.batches()[i].ops) writes += std::holds_alternative<edit::SetChecked>(op);
  }
  return writes;
}

// A textarea whose handler stores what it is given after `filter`, and a button that clears it.
struct Form {
  TestRenderer r;
  // Declared after r, so the renderer exists when the signal is made from it.
  Signal<std::string> text = r.signal(std::string());

  explicit Form(std::string (*filter)(const std::string&) = nullptr) {
    // The render and its handlers capture this copy; the tests below show that sets through
    // form.text reach them.
    auto text_ = text;
    r.mount({"form", [text_, filter] {
               return el("div").children(
                   el("textarea").cls("fix-input").value(text_.get()).on_input(
                       [text_, filter](const std::string& typed) {
                         // With no filter nothing is stored, so the page holds text the render
                         // does not, and that text is put back.
                         if (filter != nullptr) text_.set(filter(typed));
                       }),
                   el("span").cls("echo").text(text_.get()),
                   el("button").text("Clear").on_click([text_] { text_.set(""); }));
             }});
  }
  const TestNode& area() const { return r.get("textarea"); }
};

std::string keep(const std::string& typed) { return typed; }
std::string upper(const std::string& typed) {
  std::string result = typed;
  std::transform(result.begin(), result.end(), result.begin(),
                 [](unsigned char c) { return static_cast<char>(std::toupper(c)); });
  return result;
}

// The first render asks for "", which a fresh element already holds, so no SetValue goes out.
TEST(ControlledInput, AnEmptyValueIsNotWrittenToAFreshElement) {
  Form form(keep);
  EXPECT_EQ(value_writes(form.r), 0u);
  EXPECT_EQ(form.area().value(), "");
}

// Each input stores exactly what the page reports, so the next render matches the page and writes
// nothing.
TEST(ControlledInput, TypedTextIsNotSentBack) {
  Form form(keep);
  const std::size_t before = form.r.batches_applied();
  form.r.input(form.area(), "8=FIX.4.1|9=61|");
  form.r.input(form.area(), "8=FIX.4.1|9=61|35=A");
  EXPECT_EQ(value_writes(form.r, before), 0u);
  EXPECT_EQ(form.area().value(), "8=FIX.4.1|9=61|35=A");
  EXPECT_EQ(form.r.get(".echo").text_content(), "8=FIX.4.1|9=61|35=A");
}

// Clear sets "" while the page holds "abc", so there is exactly one write.
TEST(ControlledInput, AValueSetElsewhereIsWritten) {
  Form form(keep);
  form.r.input(form.area(), "abc");
  const std::size_t before = form.r.batches_applied();
  form.r.click(form.r.get("button"));
  EXPECT_EQ(value_writes(form.r, before), 1u);
  EXPECT_EQ(form.area().value(), "");
}

// The stored "ABC" differs from the typed "abc", so it is written once.
TEST(ControlledInput, AValueTheHandlerChangesIsWrittenBack) {
  Form form(upper);
  form.r.input(form.area(), "abc");
  EXPECT_EQ(form.area().value(), "ABC");
  EXPECT_EQ(value_writes(form.r), 1u);
}

TEST(ControlledInput, AValueTheHandlerIgnoresIsPutBack) {
  Form form(nullptr);
  // Set and stepped first, so the page already holds "kept" before the ignored input.
  form.text.set("kept");
  form.r.step();
  form.r.input(form.area(), "kept and more");
  EXPECT_EQ(form.area().value(), "kept");
}

TEST(ControlledInput, AWholeMegabyteTypedIsNeverCopiedBackToThePage) {
  Form form(keep);
  // 1 << 20 is 1048576 bytes; the second input adds one byte, which the size check reads back.
  const std::string big(1 << 20, 'x');
  const std::size_t before = form.r.batches_applied();
  form.r.input(form.area(), big);
  form.r.input(form.area(), big + "y");
  EXPECT_EQ(value_writes(form.r, before), 0u);
  EXPECT_EQ(form.text.get().size(), big.size() + 1);
}

// A checkbox bound to a flag, and a second one showing the same flag.
struct Checkboxes {
  TestRenderer r;
  Signal<bool> flag = r.signal(false);

  // With obey false, the change handler stores nothing.
  explicit Checkboxes(bool obey) {
    auto flag_ = flag;
    r.mount({"checks", [flag_, obey] {
               return el("label").cls("check-label").children(
                   el("input").attr("type", "checkbox").cls("mine").checked(flag_.get()).on_change(
                       [flag_, obey](bool on) {
                         if (obey) flag_.set(on);
                       }),
                   el("input").attr("type", "checkbox").cls("mirror").checked(flag_.get()),
                   " Skip heartbeats");
             }});
  }
};

TEST(ControlledCheckbox, ACheckedStateRoundTripsWithoutBeingSentBack) {
  Checkboxes boxes(true);
  EXPECT_EQ(checked_writes(boxes.r), 0u);
  boxes.r.change(boxes.r.get(".mine"), true);
  EXPECT_TRUE(boxes.flag.get());
  EXPECT_TRUE(boxes.r.get(".mine").checked());
  EXPECT_TRUE(boxes.r.get(".mirror").checked());
  // Only the mirror was written; the box the user clicked already held the state.
  EXPECT_EQ(checked_writes(boxes.r), 1u);
  // Unchecking it again carries the mirror along.
  boxes.r.change(boxes.r.get(".mine"), false);
  EXPECT_FALSE(boxes.flag.get());
  EXPECT_FALSE(boxes.r.get(".mirror").checked());
}

TEST(ControlledCheckbox, AStateTheHandlerRefusesIsPutBack) {
  Checkboxes boxes(false);
  // The refused state is put back, so mine shows unchecked again.
  boxes.r.change(boxes.r.get(".mine"), true);
  EXPECT_FALSE(boxes.flag.get());
  EXPECT_FALSE(boxes.r.get(".mine").checked());
}

TEST(ControlledCheckbox, AFlagSetElsewhereIsShown) {
  Checkboxes boxes(true);
  // Set outside any event; the step then renders it into both boxes.
  boxes.flag.set(true);
  boxes.r.step();
  EXPECT_TRUE(boxes.r.get(".mine").checked());
  EXPECT_TRUE(boxes.r.get(".mirror").checked());
}

}  // namespace
}  // namespace tagwright::ui
