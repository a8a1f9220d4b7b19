// The timeline with logs like users' own, in the real window: rows that wrap, wheel bursts, the
// scroll bar dragged to its ends, clicks, the keyboard, and a list of ten million rows.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "app/stylesheet.h"
#include "engine_log.h"
#include "parser/parse_messages.h"
#include "panels_root.h"
#include "real_window.h"
#include "ui/page_script.h"
#include "ui/ui.h"

namespace tagwright::gui_test {
namespace {

using nlohmann::json;

const ui::WindowDescription WINDOW{"Tagwright", {1280.0, 900.0}};

constexpr char BODY[] = ".panel-timeline .tbl-body";

// The box of the timeline's scroll container: left, top, right, bottom.
struct Box {
  double left, top, right, bottom;
};

Box body_box(WindowDriver& window) {
  const json r = window.evaluate("(r => [r.left, r.top, r.right, r.bottom])(document.querySelector('" +
                                 std::string(BODY) + "').getBoundingClientRect())");
  return {r[0].get<double>(), r[1].get<double>(), r[2].get<double>(), r[3].get<double>()};
}

// The text of a cell (1-based column) of the timeline row at a point of the page; empty when
// there is no row there.
std::string row_cell_at(WindowDriver& window, double x, double y, int column) {
  const json text = window.evaluate("(r => r === null ? '' : r.children[" + std::to_string(column - 1) +
                                    "].textContent)(document.elementFromPoint(" + std::to_string(x) + ", " +
                                    std::to_string(y) + ").closest('.tbl-row'))");
  return text.is_string() ? text.get<std::string>() : std::string();
}

// The value of a tag in the detail panel's table.
std::string detail_value(WindowDriver& window, const std::string& tag) {
  const json value = window.evaluate(
      "(r => r === undefined ? null : r.children[2].textContent)([...document.querySelectorAll('.panel-detail .tbl-row')]"
      ".find(r => r.children[0].textContent === " + ui::js_template_literal(tag) + "))");
  return value.is_string() ? value.get<std::string>() : std::string();
}

// Whether the timeline row holding `text` in column `column` lies wholly inside the viewport.
bool row_in_view(WindowDriver& window, int column, const std::string& text) {
  return window.evaluate("(b => { const v = b.getBoundingClientRect();"
                         " const r = [...b.querySelectorAll('.tbl-row')].find(r => r.children[" +
                         std::to_string(column - 1) + "].textContent === " + ui::js_template_literal(text) +
                         "); if (r === undefined) return false; const x = r.getBoundingClientRect();"
                         " return x.top >= v.top - 0.5 && x.bottom <= v.bottom + 0.5; })(document.querySelector('" +
                         std::string(BODY) + "'))") == true;
}

double scroll_top(WindowDriver& window) {
  return window.evaluate("document.querySelector('" + std::string(BODY) + "').scrollTop").get<double>();
}

// A megabyte engine log (Text values wrap the Detail cell onto two or three lines): after bursts
// of wheel steps the list stays still, and a click selects the row under the pointer.
TEST(TimelineWindow, AfterWheelBurstsTheListStaysStillAndAClickSelectsTheRowUnderThePointer) {
  RealWindow window(panels, WINDOW);
  const auto messages = parser::parse_messages(test_support::engine_log({.bytes = 1'000'000}));
  ASSERT_GT(messages.size(), 2000u);
  panel_messages().set(messages);
  ASSERT_TRUE(window.wait_for("document.querySelector('.panel-timeline .tbl-row') !== null"));
  window.settle();
  const Box box = body_box(window);
  const double x = (box.left + box.right) / 2;
  const double y = box.top + (box.bottom - box.top) * 0.4;
  window.move_to(x, y);

  for (const int steps : {25, 40, -15, 60, -30, 12}) {
    SCOPED_TRACE(testing::Message() << steps << " wheel steps");
    window.wheel(steps);
    pump_for(300ms);
    window.settle();
    // Still for a second and a half: no batch and no movement.
    const double top = scroll_top(window);
    const std::uint64_t sent = window.host().last_sent_seq();
    pump_for(1500ms);
    EXPECT_EQ(scroll_top(window), top) << "the list moved with no input";
    EXPECT_EQ(window.host().last_sent_seq(), sent) << "batches were sent with no input";

    // The click selects the row the pointer is on: its ClOrdID and time are the detail's.
    const std::string clordid = row_cell_at(window, x, y, 5);
    const std::string time = row_cell_at(window, x, y, 1);
    ASSERT_FALSE(time.empty());
    window.click_at(x, y);
    ASSERT_TRUE(window.wait_for("document.querySelector('.panel-timeline .row-selected') !== null"));
    window.settle();
    EXPECT_EQ(row_cell_at(window, x, y, 1), time) << "the row under the pointer changed";
    EXPECT_EQ(window.text(".panel-timeline .row-selected span:nth-child(5)"), clordid);
    EXPECT_EQ(window.text(".panel-timeline .row-selected .cell-time"), time);
    EXPECT_EQ(detail_value(window, "11"), clordid);
    EXPECT_EQ(detail_value(window, "52").substr(9, 12), time.substr(0, 12));
  }
}

// Ten megabytes: the scroll bar dragged to the bottom shows the last row, to the top the first;
// End and Home on the keyboard select them and bring them into view.
TEST(TimelineWindow, TheScrollBarsEndsAndHomeAndEndReachTheFirstAndLastRows) {
  RealWindow window(panels, WINDOW);
  const auto messages = parser::parse_messages(test_support::engine_log({.bytes = 10'000'000, .seed = 7}));
  ASSERT_GT(messages.size(), 20000u);
  const std::string first_time(messages.front().time);
  const std::string last_sequence(messages.back().fields[3].value);  // 34=MsgSeqNum
  panel_messages().set(messages);
  ASSERT_TRUE(window.wait_for("document.querySelector('.panel-timeline .tbl-row') !== null"));
  window.settle();

  const auto last_row_shown = [&] {
    window.settle();
    return window.evaluate("(b => b.scrollTop + b.clientHeight >= b.scrollHeight - 1)(document.querySelector('" +
                           std::string(BODY) + "'))") == true;
  };
  Box box = body_box(window);
  // The thumb is at the top of the 6 px scroll bar at the body's right edge.
  window.drag(box.right - 3, box.top + 3, box.right - 3, box.bottom + 60);
  pump_for(500ms);
  ASSERT_TRUE(last_row_shown()) << "the scroll bar's end is not the list's end";
  // The last message's row is the last row in the page, wholly in view.
  EXPECT_EQ(window.evaluate("(rows => rows[rows.length - 1].getBoundingClientRect().bottom)"
                            "([...document.querySelectorAll('.panel-timeline .tbl-row')])")
                    .get<double>(),
            box.bottom)
      << "the last row ends at the body's bottom edge";
  window.click(".panel-timeline .tbl-row:nth-last-child(2)");  // the bottom spacer is the last child
  ASSERT_TRUE(window.wait_for("document.querySelector('.panel-timeline .row-selected') !== null"));
  window.settle();
  EXPECT_EQ(detail_value(window, "34"), last_sequence);

  window.drag(box.right - 3, box.bottom - 3, box.right - 3, box.top - 60);
  pump_for(500ms);
  window.settle();
  EXPECT_EQ(scroll_top(window), 0);
  EXPECT_TRUE(row_in_view(window, 1, first_time));

  // The keyboard: End selects the last message and shows it; Home the first.
  window.key("End");
  ASSERT_TRUE(pump_until([&] { return detail_value(window, "34") == last_sequence && last_row_shown(); }, 10s));
  window.key("Home");
  ASSERT_TRUE(pump_until([&] { window.settle(); return scroll_top(window) == 0 && detail_value(window, "34") == "1"; }, 10s));
  EXPECT_EQ(window.count(".panel-timeline .row-selected"), 1);
  // Down moves to the next message.
  window.key("Down");
  ASSERT_TRUE(pump_until([&] { return detail_value(window, "34") == "2"; }, 10s));
}

// A list of ten million rows, some of which wrap: the spacers keep within what WebKit lays out,
// the scroll bar dragged to the bottom shows the last row, and the list stays still afterwards.
ui::Node render_ten_million(const ui::NoProps&) {
  constexpr std::size_t ROWS = 10'000'000;
  return ui::fragment(
      ui::el("style").text(std::string(app::STYLESHEET)),
      ui::el("div").cls("root").child(ui::el("div").cls("panels").child(
          ui::el("div").cls("panel-timeline").child(ui::el("div").cls("table-wrap").child(
              ui::el("div").cls("tbl-body").windowed_rows(ROWS, [](std::size_t i) {
                std::string detail = i % 5 == 0 ? "a detail long enough to wrap onto a second line in its cell" : "";
                return ui::Node(ui::el("div").cls("tbl-row tbl-timeline-row").children(
                    ui::el("span").cls("cell-time").text("row " + std::to_string(i)), ui::el("span"), ui::el("span"),
                    ui::el("span"), ui::el("span"), ui::el("span").cls("cell-wrap cell-detail").text(std::move(detail))));
              }))))));
}

constexpr ui::Component<ui::NoProps> ten_million{"Tagwright::tests::ten_million", render_ten_million};

TEST(TimelineWindow, TenMillionRowsReachTheLastRowWithTheScrollBar) {
  RealWindow window(ten_million, WINDOW);
  ASSERT_TRUE(window.wait_for("document.querySelector('.tbl-row') !== null"));
  window.settle();
  const json height = window.evaluate("document.querySelector('.tbl-body').scrollHeight");
  EXPECT_GT(height.get<double>(), 1'000'000);
  EXPECT_LT(height.get<double>(), 33'000'000);

  const json r = window.evaluate("(r => [r.right, r.top, r.bottom])(document.querySelector('.tbl-body').getBoundingClientRect())");
  const double right = r[0].get<double>(), top = r[1].get<double>(), bottom = r[2].get<double>();
  window.drag(right - 3, top + 3, right - 3, bottom + 60);
  pump_for(500ms);
  window.settle();
  ASSERT_TRUE(window.wait_for("[...document.querySelectorAll('.tbl-row .cell-time')].some(c => c.textContent === 'row 9999999')"));
  window.settle();
  EXPECT_EQ(window.evaluate("(b => b.scrollTop + b.clientHeight >= b.scrollHeight - 1)(document.querySelector('.tbl-body'))"), true);

  // Halfway down the scroll bar: rows from about the middle of the list.
  window.drag(right - 3, bottom - 3, right - 3, (top + bottom) / 2);
  pump_for(500ms);
  window.settle();
  const json shown = window.evaluate("Number(document.elementFromPoint(" + std::to_string(right - 200) + ", " +
                                     std::to_string((top + bottom) / 2) + ").closest('.tbl-row').children[0].textContent.slice(4))");
  ASSERT_TRUE(shown.is_number());
  // Within a tenth of the list: the thumb is grabbed off its centre and the heights of rows not yet
  // seen are estimates.
  EXPECT_NEAR(shown.get<double>(), 5'000'000, 1'000'000);
  const std::uint64_t sent = window.host().last_sent_seq();
  pump_for(1500ms);
  EXPECT_EQ(window.host().last_sent_seq(), sent) << "batches were sent with no input";
}

}  // namespace
}  // namespace tagwright::gui_test
