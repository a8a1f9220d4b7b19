// A paste too large to edit: loaded as a log on a background thread, with the same records
// "Process" would give, the text input left as it was, and a notice line saying what happened.

#include "app/large_paste.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/app.h"
#include "app/app_state.h"
#include "app/notices.h"
#include "engine_log.h"
#include "rows_check.h"
#include "parser/parse_messages.h"
#include "ui/test_renderer.h"

namespace tagwright::app {
namespace {

// A little over the large-paste length.
std::string large_log() { return test_support::engine_log({.bytes = LARGE_PASTE_LENGTH + 1, .delimiter = '\x01'}); }

// Renders the whole App; `notice()` is null while no notice line is shown.
struct Application {
  ui::TestRenderer r{App};
  const ui::TestNode& input() const { return r.get("textarea.fix-input"); }
  const ui::TestNode* notice() const { return r.query(".notice-line"); }
};

TEST(LargePaste, IsLoadedDirectlyAndLeavesTheInputAsItWas) {
  const std::string log = large_log();
  // The parser's own result for the same text is the reference for the row count and the cell
  // checks.
  const std::vector<parser::FixMessage> messages = parser::parse_messages(log);
  const std::size_t expected = messages.size();
  Application a;
  a.r.input(a.input(), "typed before");
  a.r.paste(a.input(), log, 100'000);
  ASSERT_TRUE(a.r.settle());
  // A large paste does not enter the textarea, so the text typed before it stays.
  EXPECT_EQ(a.input().value(), "typed before");
  ASSERT_NE(a.notice(), nullptr);
  EXPECT_EQ(a.notice()->text_content(), pasted_notice(log.size(), expected));
  EXPECT_NE(a.notice()->text_content().find(" messages: too large to edit, loaded directly."), std::string::npos);
  const auto rows = a.r.query_all(".panel-timeline .tbl-row");
  ASSERT_FALSE(rows.empty());
  // In timeline rows, child 0 is the time cell and child 1 the sender cell.
  EXPECT_EQ(rows[0]->children()[1]->text_content(), messages[0].sender);
  EXPECT_EQ(rows[1]->children()[0]->text_content(), messages[1].time);
  // The notice sits between the text input and the panels.
  const auto parts = a.r.get(".root").children();
  // Root children with a notice: the textarea at 1, the notice at 2 and the panels at 3.
  ASSERT_EQ(parts.size(), 4u);
  EXPECT_EQ(parts[1]->tag(), "textarea");
  EXPECT_EQ(parts[2], a.notice());
  EXPECT_EQ(parts[3]->attr("class"), "panels");
}

TEST(LargePaste, APasteWithoutAFixMessageSaysSo) {
  Application a;
  // The text is just over the large-paste length but holds no FIX message.
  a.r.paste(a.input(), std::string(LARGE_PASTE_LENGTH + 1, 'w'));
  ASSERT_TRUE(a.r.settle());
  ASSERT_NE(a.notice(), nullptr);
  EXPECT_EQ(a.notice()->text_content(), "No FIX message in the pasted text (1.0 MB).");
  EXPECT_EQ(a.r.query_all(".panel-timeline .tbl-row").size(), 1u);
}

TEST(LargePaste, AShortPasteGoesIntoTheInputAsTyping) {
  Application a;
  const std::string short_log = "8=FIX.4.4|35=0|49=ALGO_ENGINE|56=EXCH_GW_A|10=000|";
  a.r.paste(a.input(), short_log);
  ASSERT_TRUE(a.r.settle());
  EXPECT_EQ(a.input().value(), short_log);
  EXPECT_EQ(a.notice(), nullptr);
  EXPECT_TRUE(a.r.query_all(".panel-timeline .tbl-row").empty()) << "nothing is parsed before Process";
}

TEST(LargePaste, ClearProcessAndSampleDataTakeTheNoticeAway) {
  const std::string log = large_log();
  // Each button gets a fresh Application so one button's effect cannot hide another's.
  for (const char* button : {"Clear", "Process", "Sample data"}) {
    SCOPED_TRACE(button);
    Application a;
    a.r.paste(a.input(), log);
    ASSERT_TRUE(a.r.settle());
    ASSERT_NE(a.notice(), nullptr);
    // Process shows the text box's log: with the box empty it would keep the pasted one.
    a.r.input(a.input(), "8=FIX.4.4|35=0|49=A|56=B|10=000|");
    a.r.click(a.r.get_by_text(button));
    ASSERT_TRUE(a.r.settle());
    EXPECT_EQ(a.notice(), nullptr);
    // With the notice gone, the root is back to three children.
    EXPECT_EQ(a.r.get(".root").children().size(), 3u);
  }
}

// App's state alone, to compare the records themselves.
AppState g_state;
// Copies the app state on every render so tests can read and drive it through `g_state`.
ui::Node render_state_only(const ui::NoProps&) {
  g_state = use_app_state();
  return ui::nothing();
}
constexpr ui::Component<ui::NoProps> state_only{"Tagwright::tests::state_only", render_state_only};

TEST(LargePaste, GivesExactlyTheRecordsOfParseMessagesWithNothingSelected) {
  const std::string log = large_log();
  ui::TestRenderer r{state_only};
  // A selection is set before the load so the test can check that the load clears it.
  g_state.selected_index.set(3);
  r.act([&] { load_pasted_log(g_state, log); });
  ASSERT_TRUE(r.settle());
  // `first_difference` returns "" when the stored rows match the parser's records.
  EXPECT_EQ(test_support::first_difference(g_state.messages.peek().source(), parser::parse_messages(log)), "");
  EXPECT_EQ(g_state.selected_index.peek(), std::nullopt);
  EXPECT_EQ(g_state.input_text.peek(), "");
}

TEST(LargePaste, AResultThatALaterLoadOvertookIsDropped) {
  const std::string log = large_log();
  const std::string typed = "8=FIX.4.4|35=0|49=A|56=B|10=000|";
  ui::TestRenderer r{state_only};
  g_state.input_text.set(typed);
  r.act([&] {
    load_pasted_log(g_state, log);
    // The synchronous Process result must survive: the pasted log's parse that finishes later is
    // discarded, and no notice is left.
    process(g_state);  // before the parse is back
  });
  ASSERT_TRUE(r.settle());
  EXPECT_EQ(test_support::first_difference(g_state.messages.peek().source(), parser::parse_messages(typed)), "");
  EXPECT_EQ(g_state.notice.peek().text, "");

  r.act([&] {
    load_pasted_log(g_state, log);
    // Of two overlapping loads, only the result of the one started last is kept.
    load_pasted_log(g_state, log.substr(0, log.size() / 2));  // the later paste wins
  });
  ASSERT_TRUE(r.settle());
  EXPECT_EQ(test_support::first_difference(g_state.messages.peek().source(),
                                           parser::parse_messages(log.substr(0, log.size() / 2))),
            "");
}

}  // namespace
}  // namespace tagwright::app
