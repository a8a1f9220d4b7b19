/*
 * Drives the whole App through a TestRenderer as a user would: typing into the textarea, pressing
 * the toolbar buttons, clicking timeline rows and ticking the two checkboxes. Each test then reads
 * back the resulting element tree and, where it matters, how many times each component rendered.
 * Application keeps one renderer and the selectors the tests share. A test that loops over cases
 * builds a fresh Application for each case, so no state carries over. The last test calls
 * selected_message directly on a parsed list rather than going through the page.
 */
#include "app/app.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/app_state.h"
#include "app/sample_messages.h"
#include "app/stylesheet.h"
#include "components/detail/detail_panel.h"
#include "components/log_input/log_input.h"
#include "components/timeline/timeline_panel.h"
#include "parser/parse_messages.h"
#include "ui/test_renderer.h"

namespace tagwright::app {
namespace {

using ui::TestNode;

// Components are counted by their own names, so that a count cannot drift from the component.
constexpr std::string_view APP = App.name;
constexpr std::string_view TIMELINE = components::timeline::timeline_panel.name;
constexpr std::string_view DETAIL = components::detail::detail_panel.name;
constexpr std::string_view LOG_INPUT = components::log_input::log_input.name;
constexpr std::string_view STYLESHEET_ELEMENT = stylesheet_element.name;

// Three messages separated by '|': a NewOrderSingle, a Heartbeat and an execution report. The
// Process test expects them to show as NewOrderSingle, Heartbeat and ER FILL.
const std::string LOG =
    "8=FIX.4.2|9=5|35=D|49=C|56=B|11=O1|54=1|38=5|55=IBM|10=000|\n"
    "8=FIX.4.2|9=5|35=0|49=B|56=C|10=000|\n"
    "8=FIX.4.2|9=5|35=8|49=B|56=C|11=O1|150=2|54=1|38=5|55=IBM|10=000|";

// Each Application mounts its own App, so constructing another one starts from the first render.
struct Application {
  ui::TestRenderer r{App};

  const TestNode& button(std::string_view text) const { return r.get_by_text(text); }
  const TestNode& input() const { return r.get("textarea.fix-input"); }
  // The query runs anew on each call, so tests call it again after an action rather than keeping
  // an earlier result.
  std::vector<const TestNode*> timeline_rows() const { return r.query_all(".panel-timeline .tbl-row"); }
  std::vector<const TestNode*> detail_rows() const { return r.query_all(".panel-detail .tbl-row"); }
  // The two checkboxes are told apart only by the panel that holds them: the timeline's is Skip
  // heartbeats and the detail panel's is Skip common fields.
  const TestNode& skip_heartbeats() const { return r.get(".panel-timeline input"); }
  const TestNode& skip_common_fields() const { return r.get(".panel-detail input"); }
  // Replaces the textarea's whole value, as a paste over everything would.
  void type(std::string text) { r.input(input(), std::move(text)); }
  void press(std::string_view text) { r.click(button(text)); }
  // Render counts accumulate from the mount, so tests compare the difference before and after an
  // action.
  std::size_t renders(std::string_view name) const { return r.render_count(name); }
};

TEST(App, FirstRenderIsTheStylesheetThenTheRootWithEmptyPanels) {
  Application a;
  const auto top = a.r.body().children();
  ASSERT_EQ(top.size(), 2u);
  EXPECT_EQ(top[0]->tag(), "style");
  EXPECT_EQ(top[0]->text_content(), STYLESHEET);
  EXPECT_EQ(top[1]->tag(), "div");
  EXPECT_EQ(top[1]->attr("class"), "root");

  const auto parts = top[1]->children();
  ASSERT_EQ(parts.size(), 3u);
  EXPECT_EQ(parts[0]->attr("class"), "toolbar");
  const auto buttons = parts[0]->children();
  ASSERT_EQ(buttons.size(), 3u);
  // Class and label of each toolbar button, in the order the toolbar holds them.
  const char* expected[3][2] = {{"btn btn-process", "Process"}, {"btn btn-clear", "Clear"},
                                {"btn btn-sample", "Sample data"}};
  for (std::size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(expected[i][1]);
    EXPECT_EQ(buttons[i]->tag(), "button");
    EXPECT_EQ(buttons[i]->attr("class"), expected[i][0]);
    EXPECT_EQ(buttons[i]->text_content(), expected[i][1]);
  }
  EXPECT_EQ(parts[1]->tag(), "textarea");
  EXPECT_EQ(parts[1]->attr("class"), "fix-input");
  // The placeholder ends in the single ellipsis character U+2026, not three dots.
  EXPECT_EQ(parts[1]->attr("placeholder"), "Paste FIX messages here \u2026");
  EXPECT_EQ(parts[1]->value(), "");
  EXPECT_EQ(parts[2]->attr("class"), "panels");
  const auto panels = parts[2]->children();
  ASSERT_EQ(panels.size(), 2u);
  EXPECT_EQ(panels[0]->attr("class"), "panel-timeline");
  EXPECT_EQ(panels[1]->attr("class"), "panel-detail");

  EXPECT_EQ(a.r.get(".panel-timeline .empty-state").text_content(), "No messages parsed yet.");
  EXPECT_EQ(a.r.get(".panel-detail .empty-state").text_content(),
            "Click a message in the timeline to view its fields.");
  EXPECT_FALSE(a.skip_heartbeats().checked());
  EXPECT_FALSE(a.skip_common_fields().checked());
}

// Sample data replaces whatever was typed and parses at once, without Process.
TEST(App, SampleDataFillsTheInputAndTheTimelineAtOnce) {
  Application a;
  a.type("something typed before");
  a.press("Sample data");
  EXPECT_EQ(a.input().value(), sample_text());
  ASSERT_EQ(a.timeline_rows().size(), 15u);
  // Column 3 of a timeline row holds the message's name.
  EXPECT_EQ(a.timeline_rows()[0]->children()[3]->text_content(), "Logon");
  EXPECT_EQ(a.timeline_rows()[14]->children()[3]->text_content(), "OrderCancelRequest");
  EXPECT_EQ(a.r.query(".row-selected"), nullptr);
  EXPECT_EQ(a.r.query(".panel-detail .view-tabs"), nullptr);

  // Skipping heartbeats hides 4 of the 15 sample messages, leaving 11.
  a.r.change(a.skip_heartbeats(), true);
  EXPECT_EQ(a.timeline_rows().size(), 11u);
}

TEST(App, ProcessParsesTheInputAsItStands) {
  Application a;
  a.type(LOG);
  EXPECT_TRUE(a.timeline_rows().empty()) << "nothing is parsed while typing";
  a.press("Process");
  const auto rows = a.timeline_rows();
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0]->children()[3]->text_content(), "NewOrderSingle");
  EXPECT_EQ(rows[1]->children()[3]->text_content(), "Heartbeat");
  EXPECT_EQ(rows[2]->children()[3]->text_content(), "ER FILL");
  EXPECT_EQ(a.input().value(), LOG) << "the input is left as it is";
}

TEST(App, ProcessOnAnEmptyInputShowsTheEmptyStates) {
  Application a;
  a.press("Sample data");
  a.type("");
  a.press("Process");
  EXPECT_TRUE(a.timeline_rows().empty());
  EXPECT_NE(a.r.query(".panel-timeline .empty-state"), nullptr);
  EXPECT_NE(a.r.query(".panel-detail .empty-state"), nullptr);
}

// A text that parses into rows but holds no FIX message gets a notice with its size in bytes. For
// example, "hello world" is 11 bytes. The second text is 21 + 1 + 11 = 33 bytes. "35=D|58=FIXED"
// yields a row with no notice, and blanks alone yield neither a row nor a notice.
TEST(App, ProcessOfTextWithoutAFixMessageShowsItsTextAndSaysSo) {
  struct Case {
    std::string name;
    std::string text;
    std::size_t rows;
    std::string notice;  // empty: none shown
  };
  const std::vector<Case> cases = {
      {"plain words", "hello world", 1, "No FIX message in the pasted text (11 bytes)."},
      {"a dump with names", "BeginString = FIX.4.4\nMsgType = D", 1,
       "No FIX message in the pasted text (33 bytes)."},
      {"a log", LOG, 3, ""},
      {"a BeginString inside a value", "35=D|58=FIXED", 1, ""},
      {"only blanks", " \n ", 0, ""},
  };
  // A fresh Application per case, so one case's notice cannot show up in the next case.
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Application a;
    a.type(c.text);
    a.press("Process");
    EXPECT_EQ(a.timeline_rows().size(), c.rows);
    const TestNode* notice = a.r.query(".notice-line");
    if (c.notice.empty()) {
      EXPECT_EQ(notice, nullptr);
    } else {
      ASSERT_NE(notice, nullptr);
      EXPECT_EQ(notice->text_content(), c.notice);
    }
  }
}

TEST(App, ClickingARowShowsItsMessageInTheDetailPanel) {
  Application a;
  a.press("Sample data");
  // Clicks the fifth message; the detail panel lists one row per field, 15 in all.
  a.r.click(*a.timeline_rows()[4]);
  EXPECT_TRUE(a.timeline_rows()[4]->has_class("row-selected"));
  const auto rows = a.detail_rows();
  ASSERT_EQ(rows.size(), 15u);
  // Column 2 of a detail row holds the field's value: here the third field's value, then the
  // eighth field's value.
  EXPECT_EQ(rows[2]->children()[2]->text_content(), "D");
  EXPECT_EQ(rows[7]->children()[2]->text_content(), "1352157882577");

  // Skip common fields hides 7 of those 15 fields.
  a.r.change(a.skip_common_fields(), true);
  EXPECT_EQ(a.detail_rows().size(), 8u);

  // The selection is a position in the full list, so it holds while heartbeats are skipped.
  a.r.change(a.skip_heartbeats(), true);
  a.r.click(*a.timeline_rows()[2]);  // the third row shown is message 6, an execution report
  EXPECT_EQ(a.detail_rows()[0]->children()[3]->text_content(), "ExecutionReport");
}

// Both buttons parse again, giving the same 15 rows, and both drop the selection, so the detail
// panel goes back to its empty state.
TEST(App, ProcessAndSampleDataClearTheSelection) {
  for (const char* button : {"Process", "Sample data"}) {
    SCOPED_TRACE(button);
    Application a;
    a.press("Sample data");
    a.r.click(*a.timeline_rows()[5]);
    ASSERT_NE(a.r.query(".row-selected"), nullptr);
    a.press(button);
    EXPECT_EQ(a.timeline_rows().size(), 15u);
    EXPECT_EQ(a.r.query(".row-selected"), nullptr);
    EXPECT_NE(a.r.query(".panel-detail .empty-state"), nullptr);
  }
}

// Clear empties the text and both lists but keeps the checkboxes ticked. The sample parsed
// afterwards shows 11 rows because heartbeats are still skipped.
TEST(App, ClearEmptiesInputAndPanelsAndKeepsBothCheckboxes) {
  Application a;
  a.press("Sample data");
  a.r.change(a.skip_heartbeats(), true);
  a.r.change(a.skip_common_fields(), true);
  a.r.click(*a.timeline_rows()[0]);
  a.press("Clear");
  EXPECT_EQ(a.input().value(), "");
  EXPECT_TRUE(a.timeline_rows().empty());
  EXPECT_NE(a.r.query(".panel-timeline .empty-state"), nullptr);
  EXPECT_NE(a.r.query(".panel-detail .empty-state"), nullptr);
  EXPECT_TRUE(a.skip_heartbeats().checked());
  EXPECT_TRUE(a.skip_common_fields().checked());
  // The flags still apply to what comes next.
  a.press("Sample data");
  EXPECT_EQ(a.timeline_rows().size(), 11u);
}

// With Raw Text showing, Clear must remove the pre element along with the rest, leaving only the
// panel's header.
TEST(App, ClearWhileShowingRawTextLeavesOnlyTheDetailHeader) {
  Application a;
  a.press("Sample data");
  a.r.click(*a.timeline_rows()[4]);
  a.r.click(a.button("Raw Text"));
  ASSERT_NE(a.r.query("pre.raw-text"), nullptr);
  a.press("Clear");
  EXPECT_EQ(a.r.get(".panel-detail").children().size(), 1u);
}

// Snapshots the render counts after a selection, then types twice without pressing Process.
TEST(App, TypingAfterProcessChangesNeitherPanel) {
  Application a;
  a.type(LOG);
  a.press("Process");
  a.r.click(*a.timeline_rows()[0]);
  const std::size_t app_renders = a.renders(APP);
  const std::size_t timeline_renders = a.renders(TIMELINE);
  const std::size_t detail_renders = a.renders(DETAIL);

  const std::size_t input_renders = a.renders(LOG_INPUT);

  // The added line is a heartbeat, but nothing parses it, so the timeline stays at 3 rows.
  a.type(LOG + "\n8=FIX.4.2|35=0|");
  a.type("");
  // Typing renders the text input alone: the view around it stays as it is.
  EXPECT_EQ(a.renders(APP), app_renders);
  EXPECT_EQ(a.renders(LOG_INPUT), input_renders + 2);
  EXPECT_EQ(a.input().value(), "");
  EXPECT_EQ(a.renders(TIMELINE), timeline_renders);
  EXPECT_EQ(a.renders(DETAIL), detail_renders);
  EXPECT_EQ(a.timeline_rows().size(), 3u);
  EXPECT_TRUE(a.timeline_rows()[0]->has_class("row-selected"));
  // The first LOG message has 10 fields (8, 9, 35, 49, 56, 11, 54, 38, 55 and 10), and all of them
  // still show.
  EXPECT_EQ(a.detail_rows().size(), 10u);
}

// Scans every batch of edits sent to the page since the mount; typing must never produce a
// SetValue echo of the text.
TEST(App, TypedTextIsNotSentBackToTheInput) {
  Application a;
  a.type("8=FIX");
  for (const ui::EditBatch& batch : a.r.batches()) {
    for (const ui::Edit& edit : batch.ops) {
      EXPECT_FALSE(std::holds_alternative<ui::edit::SetValue>(edit)) << "the page already holds the text";
    }
  }
  EXPECT_EQ(a.input().value(), "8=FIX");
}

TEST(App, WhichPanelsRenderAgainOnEachAction) {
  Application a;
  a.type(LOG);
  struct Step {
    const char* action;
    std::size_t app, timeline, detail;
  };
  // Process twice gives an equal list: the timeline renders again (the list was written), the
  // detail panel does not (nothing was selected before or after). Selecting the row that is
  // already selected writes nothing, so nothing renders.
  const Step steps[] = {
      {"Process", 1, 1, 0},
      {"Process", 1, 1, 0},
      {"select", 1, 1, 1},
      {"select the same row", 0, 0, 0},
      {"Process", 1, 1, 1},
      {"skip heartbeats", 0, 1, 0},
      {"skip common fields", 0, 0, 1},
      {"Clear", 1, 1, 0},
  };
  // Each step snapshots the three counts, performs its action, then checks how much each count
  // grew.
  for (const Step& step : steps) {
    SCOPED_TRACE(step.action);
    const std::size_t app = a.renders(APP), timeline = a.renders(TIMELINE), detail = a.renders(DETAIL);
    const std::string action = step.action;
    if (action == "Process" || action == "Clear") a.press(action);
    // Both select steps click the first row, so the second one selects the row that is already
    // selected.
    if (action.starts_with("select")) a.r.click(*a.timeline_rows()[0]);
    if (action == "skip heartbeats") a.r.change(a.skip_heartbeats(), true);
    if (action == "skip common fields") a.r.change(a.skip_common_fields(), true);
    EXPECT_EQ(a.renders(APP) - app, step.app);
    EXPECT_EQ(a.renders(TIMELINE) - timeline, step.timeline);
    EXPECT_EQ(a.renders(DETAIL) - detail, step.detail);
  }
}

// App renders at least four times here (the mount and three actions), yet the style element is
// built only once.
TEST(App, TheStylesheetRendersOnceWhateverRendersApp) {
  Application a;
  a.press("Sample data");
  a.r.click(*a.timeline_rows()[4]);
  a.press("Clear");
  ASSERT_GE(a.renders(APP), 4u);
  EXPECT_EQ(a.renders(STYLESHEET_ELEMENT), 1u);
  EXPECT_EQ(a.r.get("style").text_content(), STYLESHEET);
}

// selected_message returns the list's own record for an index inside the list, and null for no
// index or for any index past the end. The sample has 15 messages, so 14 is the last index and 15
// is the first one outside.
TEST(SelectedMessage, IsTheListsOwnRecordAtTheIndexWithinTheList) {
  const logstore::LogRows messages = parser::parse_messages(sample_text());
  struct Case {
    std::optional<std::size_t> index;
    bool present;
  };
  const Case cases[] = {{std::nullopt, false}, {0, true}, {14, true}, {15, false}, {1000, false}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.index ? std::to_string(*c.index) : "none");
    const std::shared_ptr<const parser::FixMessage> selected = selected_message(messages, c.index);
    ASSERT_EQ(selected != nullptr, c.present);
    if (c.present) {
      EXPECT_EQ(selected, messages.message(*c.index)) << "the list's record, not a copy";
    }
  }
  // An empty list has no record even at index 0.
  EXPECT_EQ(selected_message({}, 0), nullptr);
}

}  // namespace
}  // namespace tagwright::app
