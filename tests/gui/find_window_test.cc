// The find bar in the real window: Ctrl+F, typing a query, N of M, Enter / Shift+Enter, "Only
// matches", Escape, a malformed query, the ClOrdID row's link to the order's life, a reject's link
// to the message it rejects, and words found in the messages' labels.

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/app.h"
#include "app/background_parse.h"
#include "app/notices.h"
#include "app/sample_messages.h"
#include "engine_log.h"
#include "parser/parse_message.h"
#include "parser/parse_messages.h"
#include "real_window.h"
#include "session/message_facts.h"
#include "session/message_kinds.h"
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
  // The order's life alone, "Only matches" on without a click.
  ASSERT_TRUE(window.wait_for_count(TIMELINE_ROWS, 4));
  EXPECT_EQ(window.property(".find-bar input[type=checkbox]", "checked"), json(true));
  EXPECT_EQ(window.evaluate("[...document.querySelectorAll('.panel-timeline .tbl-row span:nth-child(5)')]"
                            ".map(e => e.textContent)"),
            json({"1352157912357", "1352157912357", "1352157916437", "1352157925309"}));
  // Escape closes the bar and gives the whole log back.
  window.key("Escape");
  ASSERT_TRUE(window.wait_for("document.querySelector('.find-bar') === null"));
  ASSERT_TRUE(window.wait_for_count(TIMELINE_ROWS, 15));
}

// The detail table's row of `tag`: its rectangle's centre, in page coordinates.
std::pair<double, double> detail_row_centre(RealWindow& window, const std::string& tag) {
  const json box = window.evaluate(
      "(() => { const row = [...document.querySelectorAll('.panel-detail .tbl-row')].find(r => r.firstChild.textContent "
      "=== '" + tag + "'); const b = row.getBoundingClientRect(); return [b.left, b.top, b.right, b.bottom]; })()");
  return {(box[0].get<double>() + box[2].get<double>()) / 2, (box[1].get<double>() + box[3].get<double>()) / 2};
}

// A script for the value of the detail table's row of `tag`.
std::string detail_value_script(const std::string& tag) {
  return "[...document.querySelectorAll('.panel-detail .tbl-row')].find(r => r.firstChild.textContent === '" + tag +
         "')?.children[2].textContent";
}

std::string detail_value(RealWindow& window, const std::string& tag) {
  return window.evaluate(detail_value_script(tag)).get<std::string>();
}

TEST(FindWindow, ARejectsRefSeqNumRowGoesToTheRejectedMessage) {
  RealWindow window(app::App, WINDOW);
  window.click("button.btn-sample");
  ASSERT_TRUE(window.wait_for_count(TIMELINE_ROWS, 15));
  // The sample's Reject, whichever row it is.
  const int reject_row = window.evaluate("[...document.querySelectorAll('.panel-timeline .tbl-body .tbl-row')]"
                                         ".findIndex(r => r.textContent.includes('Reject')) + 1").get<int>();
  ASSERT_GT(reject_row, 0);
  window.click(std::string(TIMELINE_ROWS) + ":nth-child(" + std::to_string(reject_row) + ")");
  ASSERT_TRUE(window.wait_for("document.querySelector('.panel-detail .go-to-btn') !== null"));
  const std::string ref_seq_num = detail_value(window, "45");
  const std::string rejecter = detail_value(window, "49");
  // Hidden until the row is pointed at, and on the row of RefSeqNum.
  const std::string visibility = "getComputedStyle(document.querySelector('.panel-detail .go-to-btn')).visibility";
  EXPECT_EQ(window.evaluate(visibility), "hidden");
  EXPECT_EQ(window.evaluate("document.querySelector('.panel-detail .go-to-btn').closest('.tbl-row').firstChild"
                            ".textContent"),
            "45");
  const auto [x, y] = detail_row_centre(window, "45");
  window.move_to(x, y);
  ASSERT_TRUE(window.wait_for(visibility + " === 'visible'"));
  EXPECT_EQ(window.text(".panel-detail .go-to-btn"), "Go to rejected message");
  EXPECT_TRUE(window.snapshot(testing::TempDir() + "tagwright_go_to_rejected.png"));

  window.click(".panel-detail .go-to-btn");
  // The message the reject names: numbered RefSeqNum, sent to the side that rejected it.
  ASSERT_TRUE(window.wait_for(detail_value_script("34") + " === '" + ref_seq_num + "'"));
  EXPECT_EQ(detail_value(window, "34"), ref_seq_num);
  EXPECT_EQ(detail_value(window, "56"), rejecter);
  EXPECT_EQ(window.count(".panel-timeline .row-selected"), 1);
}

TEST(FindWindow, ARejectOfAMessageNotInTheLogSaysSoOnItsRow) {
  RealWindow window(app::App, WINDOW);
  ASSERT_TRUE(window.paste_into_input("8=FIX.4.4|9=5|35=0|34=1|49=A|56=B|10=000|\n"
                                      "8=FIX.4.4|9=5|35=3|34=1|49=B|56=A|45=7|58=bad|10=000|\n"));
  window.click("button.btn-process");
  ASSERT_TRUE(window.wait_for_count(TIMELINE_ROWS, 2));
  window.click(std::string(TIMELINE_ROWS) + ":nth-child(2)");
  ASSERT_TRUE(window.wait_for("document.querySelector('.panel-detail .link-missing') !== null"));
  EXPECT_EQ(window.count(".panel-detail .go-to-btn"), 0);
  const std::string visibility = "getComputedStyle(document.querySelector('.panel-detail .link-missing')).visibility";
  EXPECT_EQ(window.evaluate(visibility), "hidden");
  const auto [x, y] = detail_row_centre(window, "45");
  window.move_to(x, y);
  ASSERT_TRUE(window.wait_for(visibility + " === 'visible'"));
  EXPECT_EQ(window.text(".panel-detail .link-missing"), "not in this log");
}

TEST(FindWindow, TheWordRejectFindsEveryRejectOfTheSample) {
  // Counted from the data by the session rules, not by the find.
  int rejects = 0;
  for (std::string_view message : app::SAMPLE_MESSAGES) {
    rejects += session::is_reject(session::facts_of(parser::parse_message(message))) ? 1 : 0;
  }
  ASSERT_GT(rejects, 0);
  RealWindow window(app::App, WINDOW);
  window.click("button.btn-sample");
  ASSERT_TRUE(window.wait_for_count(TIMELINE_ROWS, 15));
  window.key("ctrl+f");
  ASSERT_TRUE(focus_is_in_query(window));
  window.type("reject");
  ASSERT_TRUE(window.wait_for_text(".find-status", rejects == 1 ? "1 match" : std::to_string(rejects) + " matches"));
  window.click(".find-bar input[type=checkbox]");
  ASSERT_TRUE(window.wait_for_count(TIMELINE_ROWS, rejects));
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
