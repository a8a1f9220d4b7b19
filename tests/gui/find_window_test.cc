// The find bar in the real window: Ctrl+F, typing a query, N of M, Enter / Shift+Enter, "Only
// matches", Escape, a malformed query, and the ClOrdID row's link to the order's life.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/app.h"
#include "app/background_parse.h"
#include "app/notices.h"
#include "engine_log.h"
#include "parser/parse_messages.h"
#include "real_window.h"
#include "ui/page_script.h"

namespace tagwright::gui_test {
namespace {

using nlohmann::json;

const ui::WindowDescription WINDOW{"Tagwright", {1280.0, 900.0}};

constexpr char TIMELINE_ROWS[] = ".panel-timeline .tbl-body .tbl-row";

// The ClOrdID cell of the selected timeline row, and the value of the detail's MsgType row.
std::string selected_clordid(RealWindow& window) {
  return window.text(".panel-timeline .row-selected span:nth-child(5)");
}

bool focus_is_in_query(RealWindow& window) {
  return window.wait_for("document.activeElement === document.querySelector('.find-bar .find-input')");
}

TEST(FindWindow, CtrlFQueryStepsOnlyMatchesAndEscape) {
  RealWindow window(app::App, WINDOW);
  window.click("button.btn-sample");
  ASSERT_TRUE(window.wait_for_count(TIMELINE_ROWS, 15));
  EXPECT_EQ(window.count(".find-bar"), 0);

  // Ctrl+F with the focus on no element at all.
  window.evaluate("document.activeElement.blur(); null");
  ASSERT_TRUE(window.wait_for("document.activeElement === document.body"));
  window.key("ctrl+f");
  ASSERT_TRUE(window.wait_for("document.querySelector('.find-bar') !== null"));
  EXPECT_EQ(window.evaluate("[...document.querySelector('.root').children].map(e => e.className)"),
            json({"toolbar", "fix-input", "find-bar", "panels"}));
  ASSERT_TRUE(focus_is_in_query(window));

  window.type("35=D");
  ASSERT_TRUE(window.wait_for_text(".find-status", "3 matches"));
  window.key("Return");
  ASSERT_TRUE(window.wait_for_text(".find-status", "1 of 3"));
  EXPECT_EQ(selected_clordid(window), "1352157882577");
  ASSERT_TRUE(window.wait_for_text(".panel-detail .tbl-row:nth-child(3) span:nth-child(4)", "NewOrderSingle"));
  window.key("Return");
  ASSERT_TRUE(window.wait_for_text(".find-status", "2 of 3"));
  EXPECT_EQ(selected_clordid(window), "1352157895032");
  window.key("shift+Return");
  window.key("shift+Return");
  ASSERT_TRUE(window.wait_for_text(".find-status", "3 of 3"));
  EXPECT_EQ(selected_clordid(window), "1352157912357");
  // Enter typed nothing into the query.
  EXPECT_EQ(window.property(".find-input", "value"), "35=D");

  window.click(".find-bar input[type=checkbox]");
  ASSERT_TRUE(window.wait_for_count(TIMELINE_ROWS, 3));
  window.click(".find-bar input[type=checkbox]");
  ASSERT_TRUE(window.wait_for_count(TIMELINE_ROWS, 15));

  // A malformed query says so; the timeline and the selection stay.
  window.click(".find-input");
  window.key("ctrl+a");
  window.type("Symbol=MSFT");
  ASSERT_TRUE(window.wait_for_text(".find-status", "Tag is not a number: Symbol=MSFT"));
  EXPECT_EQ(window.property(".find-status", "className"), "find-status find-error");
  EXPECT_EQ(window.count(TIMELINE_ROWS), 15);
  EXPECT_EQ(selected_clordid(window), "1352157912357");

  window.key("Escape");
  ASSERT_TRUE(window.wait_for("document.querySelector('.find-bar') === null"));
  EXPECT_EQ(window.count(TIMELINE_ROWS), 15);
}

TEST(FindWindow, TheClOrdIdRowShowsTheOrdersLifeInOneClick) {
  RealWindow window(app::App, WINDOW);
  window.click("button.btn-sample");
  ASSERT_TRUE(window.wait_for_count(TIMELINE_ROWS, 15));
  // The SPY order's first cancel.
  window.click(std::string(TIMELINE_ROWS) + ":nth-child(13)");
  ASSERT_TRUE(window.wait_for("document.querySelector('.panel-detail .order-life-btn') !== null"));
  EXPECT_EQ(window.count(".panel-detail .order-life-btn"), 1);
  // The table reads as it always did until the row is pointed at; the pointer is on the timeline.
  const std::string visibility = "getComputedStyle(document.querySelector('.panel-detail .order-life-btn')).visibility";
  EXPECT_EQ(window.evaluate(visibility), "hidden");
  // Nor does the button make its row taller than a row with one line of text.
  EXPECT_EQ(window.evaluate("(() => { const rows = [...document.querySelectorAll('.panel-detail .tbl-row')];"
                            " const h = r => r.getBoundingClientRect().height;"
                            " return h(rows.find(r => r.querySelector('.order-life-btn'))) ==="
                            " h(rows.find(r => r.firstChild.textContent === '35')); })()"),
            json(true));
  window.click(".panel-detail .order-life-btn");
  ASSERT_TRUE(window.wait_for_text(".find-status", "3 of 4"));
  EXPECT_EQ(window.property(".find-input", "value"), "order:1352157916437");
  window.click(".find-bar input[type=checkbox]");
  ASSERT_TRUE(window.wait_for_count(TIMELINE_ROWS, 4));
  EXPECT_EQ(window.evaluate("[...document.querySelectorAll('.panel-timeline .tbl-row span:nth-child(5)')]"
                            ".map(e => e.textContent)"),
            json({"1352157912357", "1352157912357", "1352157916437", "1352157925309"}));
}

TEST(FindWindow, EnterScrollsTheTimelineToAMatchFarDown) {
  const std::string log = test_support::engine_log({.bytes = 400'000});
  const std::vector<parser::FixMessage> messages = parser::parse_messages(log);
  // The ClOrdID of the last message that has one; its last match is that message.
  std::string last_id;
  for (auto m = messages.rbegin(); m != messages.rend() && last_id.empty(); ++m) last_id = m->client_order_id;
  ASSERT_FALSE(last_id.empty());

  RealWindow window(app::App, WINDOW);
  ASSERT_TRUE(window.paste_into_input(log, 30s));
  window.click("button.btn-process");
  ASSERT_TRUE(window.wait_for("document.querySelector('.panel-timeline .tbl-row') !== null", 30s));
  window.settle();

  window.click(".panel-timeline .tbl-row");
  window.key("ctrl+f");
  ASSERT_TRUE(focus_is_in_query(window));
  // Pasted, not typed: typed, each prefix of the query is searched in turn, and the count of
  // an earlier one may be showing when Shift+Enter is pressed, on a busy machine.
  window.set_clipboard("11=" + last_id);
  window.key("ctrl+v");
  ASSERT_TRUE(window.wait_for("/ match(es)?$/.test(document.querySelector('.find-status').textContent)"));
  window.key("shift+Return");
  ASSERT_TRUE(window.wait_for("/^(\\d+) of \\1$/.test(document.querySelector('.find-status').textContent)"));
  // The selected row, the last match of the log, is in the timeline's viewport.
  ASSERT_TRUE(window.wait_for(
      "(() => { const row = document.querySelector('.panel-timeline .row-selected');"
      " const body = document.querySelector('.panel-timeline .tbl-body');"
      " if (row === null) return false;"
      " const r = row.getBoundingClientRect(), b = body.getBoundingClientRect();"
      " return r.top >= b.top - 1 && r.bottom <= b.bottom + 1; })()"));
  EXPECT_EQ(selected_clordid(window), last_id);
}

// Typed, then Enter at once, on a log whose search takes a while: the count of a shorter query is
// still showing when Enter comes. Enter waits for the search of the query as typed and selects its
// first match; Shift+Enter then its last.
TEST(FindWindow, EnterRightAfterTypingGoesToTheFirstMatchOfTheQueryAsTyped) {
  const std::string log = test_support::engine_log({.bytes = 20'000'000, .delimiter = '\x01'});
  const std::vector<parser::FixMessage> messages = parser::parse_messages(log);
  // A ClOrdID first seen three quarters down: its messages are the query's matches.
  std::string id;
  for (std::size_t i = messages.size() * 3 / 4; i < messages.size() && id.empty(); ++i) {
    id = messages[i].client_order_id;
  }
  ASSERT_FALSE(id.empty());
  std::size_t matches = 0;
  for (const auto& message : messages) matches += message.client_order_id == id ? 1 : 0;

  RealWindow window(app::App, WINDOW);
  window.set_clipboard(log);
  window.click("textarea.fix-input");
  window.key("ctrl+v");
  ASSERT_TRUE(window.wait_for("document.querySelector('.notice-line')?.textContent.startsWith('Pasted') === true", 120s));
  window.settle();

  window.key("ctrl+f");
  ASSERT_TRUE(focus_is_in_query(window));
  window.type("11=" + id);
  window.key("Return");
  ASSERT_TRUE(window.wait_for_text(".find-status", "1 of " + app::with_thousands(matches), 30s))
      << window.text(".find-status");
  EXPECT_EQ(selected_clordid(window), id);
  EXPECT_EQ(window.property(".find-input", "value"), "11=" + id);

  // Typed again over itself, then Shift+Enter at once: from the first match back around to the last.
  window.key("ctrl+a");
  window.type("11=" + id);
  window.key("shift+Return");
  const std::string all = app::with_thousands(matches);
  ASSERT_TRUE(window.wait_for_text(".find-status", all + " of " + all, 30s)) << window.text(".find-status");
}

}  // namespace
}  // namespace tagwright::gui_test
