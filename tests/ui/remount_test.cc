// A page loaded afresh after its process was lost gets the tree as it stands: the same nodes
// under the same ids, with the values the user typed and ticked, and the handlers still working,
// without a single component rendering again.

#include <gtest/gtest.h>

#include <string>
#include <variant>

#include "ui/test_renderer.h"
#include "ui/ui.h"

namespace tagwright::ui {
namespace {

ListWindowOptions small_limits() {
  ListWindowOptions o;
  o.full_render_limit = 20;
  o.overscan = 2;
  o.step = 4;
  o.estimated_row_height = 30;
  o.estimated_viewport_height = 120;
  return o;
}

// A child component with state of its own, so that remounting must keep instances, not just the
// root's values.
Node render_counter(const NoProps&) {
  const auto count = use_signal(0);
  return el("button").cls("counter").on_click([count] { count.set(count.get() + 1); }).text(std::to_string(count.get()));
}
constexpr Component<NoProps> counter{"test::counter", render_counter};

Node render_form(const NoProps&) {
  const auto text = use_signal(std::string());
  const auto flag = use_signal(false);
  const auto rows = use_signal(std::size_t{100});
  return fragment(
      el("textarea").cls("editor").attr("placeholder", "type").value(text.get()).on_input([text](const std::string& v) {
        text.set(v);
      }),
      el("input").attr("type", "checkbox").checked(flag.get()).on_change([flag](bool on) { flag.set(on); }),
      when(flag.get(), el("p").cls("shown").text("ticked")), counter({}),
      el("div").cls("list").windowed_rows(
          rows.get(), [](std::size_t i) { return Node(el("div").cls("row").text("row " + std::to_string(i))); },
          small_limits()));
}
constexpr Component<NoProps> form{"test::form", render_form};

bool is_creation(const Edit& edit) {
  return std::holds_alternative<edit::CreateElement>(edit) || std::holds_alternative<edit::CreateText>(edit) ||
         std::holds_alternative<edit::SetAttr>(edit) || std::holds_alternative<edit::SetValue>(edit) ||
         std::holds_alternative<edit::SetChecked>(edit) || std::holds_alternative<edit::SetHeight>(edit) ||
         std::holds_alternative<edit::Listen>(edit) || std::holds_alternative<edit::Insert>(edit) ||
         std::holds_alternative<edit::ListRows>(edit) || std::holds_alternative<edit::ScrollToRow>(edit);
}

TEST(Remount, TheNewPageGetsTheTreeAsItStandsInOneBatchOfCreations) {
  TestRenderer r(form);
  r.input(r.get("textarea.editor"), "8=FIX.4.2|35=D|");
  r.change(r.get("input"), true);
  r.click(r.get("button.counter"));
  r.click(r.get("button.counter"));
  const std::string before = r.body().markup();
  const std::size_t renders = r.render_count("test::form") + r.render_count("test::counter");
  const std::size_t batches = r.batches_applied();

  r.reload();

  EXPECT_EQ(r.body().markup(), before);
  EXPECT_EQ(r.get("textarea.editor").value(), "8=FIX.4.2|35=D|");
  EXPECT_TRUE(r.get("input").checked());
  EXPECT_EQ(r.get("button.counter").text_content(), "2");
  EXPECT_EQ(r.render_count("test::form") + r.render_count("test::counter"), renders) << "nothing renders";
  ASSERT_EQ(r.batches_applied(), batches + 1);
  for (const Edit& edit : r.batches().back().ops) EXPECT_TRUE(is_creation(edit)) << edit.index();
  EXPECT_FALSE(r.step()) << "no frame is needed: the list was at its top";
}

TEST(Remount, HandlersAndControlledValuesWorkOnTheNewPage) {
  TestRenderer r(form);
  r.input(r.get("textarea.editor"), "abc");
  r.reload();
  // The state lives on: the counter goes on from where it was, the checkbox shows its paragraph.
  r.click(r.get("button.counter"));
  EXPECT_EQ(r.get("button.counter").text_content(), "1");
  r.change(r.get("input"), true);
  EXPECT_EQ(r.texts("p.shown"), (std::vector<std::string>{"ticked"}));
  // What the runtime knows the page holds was reset to what it sent: a value equal to the one
  // sent is not sent again, a different one is.
  r.input(r.get("textarea.editor"), "abcd");
  EXPECT_EQ(r.get("textarea.editor").value(), "abcd");
}

TEST(Remount, AScrolledListIsScrolledBackToTheRowsInViewOnTheNewPage) {
  TestRenderer r(form);
  r.scroll(r.get("div.list"), 1500, 120, 30);  // rows 50 to 54 in view
  const std::vector<std::string> rows = r.texts(".row");
  ASSERT_NE(rows.front(), "row 0");
  r.reload();
  // The rows go out as they were, and the new page is asked to put row 50 back at the top.
  EXPECT_EQ(r.texts(".row"), rows);
  const auto& asked = r.get("div.list").scroll_request();
  ASSERT_TRUE(asked.has_value());
  EXPECT_EQ(asked->row, 50u);
  EXPECT_EQ(asked->offset, 0.0);
  EXPECT_EQ(asked->place, edit::ScrollToRow::Place::top);
  EXPECT_EQ(r.get("div.list").list_first(), std::stoul(rows.front().substr(4)));
  EXPECT_FALSE(r.step());
}

}  // namespace
}  // namespace tagwright::ui
