// The find bar in the application, headless: Ctrl+F, the query, N of M, Enter / Shift+Enter,
// "Only matches", Escape, a malformed query, the ClOrdID row's order link, a new list.

#include "app/find.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <tuple>
#include <variant>
#include <vector>

#include "app/app.h"
#include "app/app_state.h"
#include "app/sample_messages.h"
#include "app/shown_find_bar.h"
#include "components/find_bar/find_bar.h"
#include "engine_log.h"
#include "logstore/message_rows.h"
#include "parser/parse_messages.h"
#include "ui/test_renderer.h"

namespace tagwright::app {
namespace {

using ui::TestNode;


struct Application {
  ui::TestRenderer r{App};

  // The ClOrdID cell of every timeline row.
  std::vector<std::string> timeline_clordids() const {
    std::vector<std::string> ids;
    for (const TestNode* row : r.query_all(".panel-timeline .tbl-row")) ids.push_back(row->children()[4]->text_content());
    return ids;
  }
  // The value of the detail table's row `n` (0-based).
  std::string detail_value(std::size_t n) const {
    return r.query_all(".panel-detail .tbl-row")[n]->children()[2]->text_content();
  }
  // Whether the last batch put the focus into `node`.
  bool focus_sent_to(const TestNode& node) const {
    for (const ui::Edit& op : r.batches().back().ops) {
      if (const auto* focus = std::get_if<ui::edit::Focus>(&op); focus != nullptr && focus->id == node.id()) return true;
    }
    return false;
  }
  // The value of the detail table's row of `tag`; empty when no row has it.
  std::string detail_value_of(std::string_view tag) const {
    for (const TestNode* row : r.query_all(".panel-detail .tbl-row")) {
      if (row->children()[0]->text_content() == tag) return row->children()[2]->text_content();
    }
    return {};
  }
  std::size_t timeline_rows() const { return r.query_all(".panel-timeline .tbl-row").size(); }
  std::string selected_row() const {
    const TestNode* row = r.query(".panel-timeline .row-selected");
    return row == nullptr ? "" : *row->attr("aria-rowindex");
  }
  // Ctrl+F with the focus nowhere in particular.
  bool ctrl_f() { return r.key(r.body(), "Ctrl+F"); }
  void find(std::string query) {
    r.input(r.get(".find-input"), std::move(query));
    ASSERT_TRUE(r.settle());
  }
  std::string status() const { return r.get(".find-status").text_content(); }
  void key_in_bar(std::string key) { ASSERT_TRUE(r.key(r.get(".find-input"), std::move(key))); }
  void sample() { r.click(r.get_by_text("Sample data")); }
};

TEST(Find, WithoutCtrlFThereIsNoBarAndOnlyCtrlFIsTaken) {
  Application a;
  a.sample();
  EXPECT_EQ(a.r.query(".find-bar"), nullptr);
  EXPECT_EQ(a.r.render_count(components::find_bar::find_bar), 0u);
  // Keys the window took before reach nothing new: Escape and Enter with no bar do nothing.
  EXPECT_FALSE(a.r.key(a.r.body(), "Escape"));
  EXPECT_FALSE(a.r.key(a.r.get("textarea.fix-input"), "Enter"));
  EXPECT_TRUE(a.r.get(".root").takes_key("Ctrl+F"));
}

TEST(Find, CtrlFOpensTheBarWithTheFocusInItsQueryAndEscapeClosesIt) {
  Application a;
  a.sample();
  ASSERT_TRUE(a.ctrl_f());
  const TestNode& input = a.r.get(".find-bar .find-input");
  EXPECT_EQ(a.r.dom().focused(), &input);
  EXPECT_EQ(a.status(), "");
  // The bar sits between the input and the panels, above the timeline.
  const auto parts = a.r.get(".root").children();
  ASSERT_EQ(parts.size(), 4u);
  EXPECT_EQ(parts[2]->attr("class"), "find-bar");
  EXPECT_EQ(parts[3]->attr("class"), "panels");

  // Ctrl+F again, from the timeline, puts the focus back into the query.
  a.r.click(a.r.get(".panel-timeline .tbl-row"));
  const std::size_t batches = a.r.batches_applied();
  ASSERT_TRUE(a.r.key(a.r.get(".panel-timeline .table-wrap"), "Ctrl+F"));
  EXPECT_GT(a.r.batches_applied(), batches);
  EXPECT_TRUE(a.focus_sent_to(input));

  a.key_in_bar("Escape");
  EXPECT_EQ(a.r.query(".find-bar"), nullptr);
  EXPECT_EQ(a.timeline_rows(), 15u);
  // With the bar closed the root takes Escape no more.
  EXPECT_FALSE(a.r.get(".root").takes_key("Escape"));
}

TEST(Find, TypingAQueryAndItsSearchRenderTheBarAloneNotApp) {
  Application a;
  a.sample();
  a.ctrl_f();
  const std::size_t app = a.r.render_count(App.name);
  const std::size_t shown = a.r.render_count(shown_find_bar.name);
  for (const char* query : {"3", "35", "35=D"}) {
    a.find(query);  // the keystroke, then the search's result posted from its thread
  }
  EXPECT_EQ(a.status(), "3 matches");
  EXPECT_EQ(a.r.render_count(App.name), app);
  EXPECT_GE(a.r.render_count(shown_find_bar.name), shown + 3);
}

TEST(Find, CountsTheMatchesAndStepsThroughThemAroundTheEnds) {
  Application a;
  a.sample();
  a.ctrl_f();
  a.find("35=D");
  EXPECT_EQ(a.status(), "3 matches");
  EXPECT_EQ(a.selected_row(), "");
  // Rows are numbered from 2 for screen readers: the three orders are messages 4, 7 and 10.
  const std::vector<std::pair<std::string, std::pair<std::string, std::string>>> steps = {
      {"Enter", {"6", "1 of 3"}},       {"Enter", {"9", "2 of 3"}},       {"Enter", {"12", "3 of 3"}},
      {"Enter", {"6", "1 of 3"}},       {"Shift+Enter", {"12", "3 of 3"}}, {"Shift+Enter", {"9", "2 of 3"}},
  };
  for (const auto& [key, expected] : steps) {
    a.key_in_bar(key);
    EXPECT_EQ(a.selected_row(), expected.first) << key;
    EXPECT_EQ(a.status(), expected.second) << key;
    // The detail panel shows the match.
    EXPECT_EQ(a.detail_value(2), "D");
  }
  // Each step asks the timeline to bring its row into view: the last one, message 7.
  const auto& scroll = a.r.get(".panel-timeline .tbl-body").scroll_request();
  ASSERT_TRUE(scroll.has_value());
  EXPECT_EQ(scroll->row, 7u);

  // A selection that is no match: the count alone; Shift+Enter goes to the match before it.
  a.r.click(*a.r.query_all(".panel-timeline .tbl-row")[8]);
  EXPECT_EQ(a.status(), "3 matches");
  a.key_in_bar("Shift+Enter");
  EXPECT_EQ(a.selected_row(), "9");
  // The buttons do what the keys do.
  a.r.click(a.r.get_by_text("Next"));
  EXPECT_EQ(a.status(), "3 of 3");
  a.r.click(a.r.get_by_text("Previous"));
  EXPECT_EQ(a.status(), "2 of 3");
}

TEST(Find, OnlyMatchesShowsTheMatchesAloneWhileTheBarIsOpen) {
  Application a;
  a.sample();
  a.ctrl_f();
  a.find("msft");
  a.r.change(a.r.get(".find-bar input[type=checkbox]"), true);
  EXPECT_EQ(a.timeline_rows(), 3u);
  EXPECT_EQ(a.timeline_clordids(), (std::vector<std::string>{"1352157882577", "1352157882577", "1352157882577"}));
  // A new query narrows them further; the heartbeat filter applies on top.
  a.find("order:1352157912357");
  EXPECT_EQ(a.timeline_rows(), 4u);
  a.find("35=0 OR 35=A");
  EXPECT_EQ(a.status(), "No matches");
  EXPECT_EQ(a.timeline_rows(), 0u);
  a.find("banzai");
  EXPECT_EQ(a.timeline_rows(), 15u);
  a.r.change(a.r.get(".panel-timeline input[type=checkbox]"), true);
  EXPECT_EQ(a.timeline_rows(), 11u);
  a.r.change(a.r.get(".panel-timeline input[type=checkbox]"), false);
  a.find("35=8");
  EXPECT_EQ(a.timeline_rows(), 5u);
  // Closed, the bar hides nothing; opened again, it does as it did.
  a.r.click(a.r.get_by_text("Close"));
  EXPECT_EQ(a.timeline_rows(), 15u);
  a.ctrl_f();
  EXPECT_EQ(a.r.get(".find-input").value(), "35=8");
  EXPECT_TRUE(a.r.get(".find-bar input[type=checkbox]").checked());
  EXPECT_EQ(a.timeline_rows(), 5u);
  a.r.change(a.r.get(".find-bar input[type=checkbox]"), false);
  EXPECT_EQ(a.timeline_rows(), 15u);
}

TEST(Find, AMalformedQuerySaysWhatIsWrongAndChangesNothingElse) {
  Application a;
  a.sample();
  a.ctrl_f();
  a.find("35=F");
  a.r.change(a.r.get(".find-bar input[type=checkbox]"), true);
  a.key_in_bar("Enter");
  ASSERT_EQ(a.timeline_rows(), 2u);
  ASSERT_EQ(a.status(), "1 of 2");
  const std::string timeline = a.r.get(".panel-timeline").markup();
  const std::string detail = a.r.get(".panel-detail").markup();

  a.find("11=\"ORD 42");
  EXPECT_EQ(a.r.get(".find-status").text_content(), "Missing closing quote after: ORD 42");
  EXPECT_TRUE(a.r.get(".find-status").has_class("find-error"));
  EXPECT_EQ(a.r.get(".panel-timeline").markup(), timeline);
  EXPECT_EQ(a.r.get(".panel-detail").markup(), detail);
  // Enter still steps through what the last good query found.
  a.key_in_bar("Enter");
  EXPECT_EQ(a.selected_row(), "3");

  a.find("35=F 55=SPY");
  EXPECT_FALSE(a.r.get(".find-status").has_class("find-error"));
  EXPECT_EQ(a.status(), "2 of 2");
}

TEST(Find, TheClOrdIdRowOpensTheOrdersLifeInOneClick) {
  Application a;
  a.sample();
  // The SPY order's execution report: its ClOrdID row carries the link.
  a.r.click(*a.r.query_all(".panel-timeline .tbl-row")[11]);
  const auto links = a.r.query_all(".panel-detail .order-life-btn");
  ASSERT_EQ(links.size(), 1u);
  EXPECT_EQ(links[0]->parent()->parent()->children()[0]->text_content(), "11");
  a.r.click(*links[0]);
  ASSERT_TRUE(a.r.settle());
  EXPECT_EQ(a.r.get(".find-input").value(), "order:1352157912357");
  EXPECT_EQ(a.status(), "2 of 4");
  // The order's life alone: "Only matches" is on, until Escape gives the whole log back.
  EXPECT_TRUE(a.r.get(".find-bar input[type=checkbox]").checked());
  EXPECT_EQ(a.timeline_clordids(),
            (std::vector<std::string>{"1352157912357", "1352157912357", "1352157916437", "1352157925309"}));
  a.key_in_bar("Escape");
  ASSERT_TRUE(a.r.settle());
  EXPECT_EQ(a.r.query(".find-bar"), nullptr);
  EXPECT_EQ(a.timeline_rows(), SAMPLE_MESSAGES.size());
  a.ctrl_f();
  a.r.change(a.r.get(".find-bar input[type=checkbox]"), false);
  // Messages without a ClOrdID have no link.
  a.r.click(*a.r.query_all(".panel-timeline .tbl-row")[13]);
  EXPECT_TRUE(a.r.query_all(".panel-detail .order-life-btn").empty());
  a.key_in_bar("Enter");
  EXPECT_EQ(a.selected_row(), "16");
}

// The Reject's RefSeqNum row leads to the message it rejects once the log was searched for it.
TEST(Find, ARejectsRowSelectsTheMessageItRejects) {
  Application a;
  a.sample();
  const std::vector<const TestNode*> rows = a.r.query_all(".panel-timeline .tbl-row");
  const auto reject = std::find_if(rows.begin(), rows.end(), [](const TestNode* row) {
    return row->children()[3]->text_content() == "Reject";
  });
  ASSERT_NE(reject, rows.end());
  a.r.click(**reject);
  ASSERT_TRUE(a.r.settle());
  const std::vector<const TestNode*> buttons = a.r.query_all(".panel-detail .go-to-btn");
  ASSERT_EQ(buttons.size(), 1u);
  const TestNode& ref_seq_num_row = *buttons[0]->parent()->parent();
  EXPECT_EQ(ref_seq_num_row.children()[0]->text_content(), "45");
  const std::string ref_seq_num = ref_seq_num_row.children()[2]->text_content();
  const std::string rejected_side = a.detail_value_of("56");
  a.r.click(*buttons[0]);
  ASSERT_TRUE(a.r.settle());
  // Now the rejected message: the rejecter's counterparty's message numbered RefSeqNum.
  EXPECT_EQ(a.detail_value_of("34"), ref_seq_num);
  EXPECT_EQ(a.detail_value_of("49"), rejected_side);
  EXPECT_NE(a.selected_row(), "");
  EXPECT_TRUE(a.r.query_all(".panel-detail .go-to-btn").empty());
}

TEST(Find, ANewListIsSearchedAgainAndOldMatchesAreDropped) {
  Application a;
  a.sample();
  a.ctrl_f();
  a.find("35=D");
  a.r.change(a.r.get(".find-bar input[type=checkbox]"), true);
  ASSERT_EQ(a.timeline_rows(), 3u);
  a.r.input(a.r.get("textarea.fix-input"), std::string(SAMPLE_MESSAGES[4]) + "\n" + std::string(SAMPLE_MESSAGES[0]));
  a.r.click(a.r.get_by_text("Process"));
  ASSERT_TRUE(a.r.settle());
  EXPECT_EQ(a.status(), "1 match");
  EXPECT_EQ(a.timeline_rows(), 1u);
  a.r.click(a.r.get_by_text("Clear"));
  ASSERT_TRUE(a.r.settle());
  EXPECT_EQ(a.status(), "No matches");
  EXPECT_EQ(a.r.get(".panel-timeline .empty-state").text_content(), "No messages parsed yet.");
}

TEST(Find, AListReplacedWhileItIsSearchedShowsOnlyTheNewListsMatches) {
  Application a;
  const std::string log = test_support::engine_log({.bytes = 3'000'000});
  a.r.input(a.r.get("textarea.fix-input"), log);
  a.r.click(a.r.get_by_text("Process"));
  a.ctrl_f();
  for (const char* replace_with : {"Clear", "Sample data"}) {
    SCOPED_TRACE(replace_with);
    // The search starts off the UI thread; the list goes while it reads.
    a.r.input(a.r.get(".find-input"), "order:ALGO-20261215-000007-VWAP-SLICE rejected");
    a.r.click(a.r.get_by_text(replace_with));
    ASSERT_TRUE(a.r.settle());
    EXPECT_EQ(a.status(), "No matches");
    a.r.input(a.r.get("textarea.fix-input"), log);
    a.r.click(a.r.get_by_text("Process"));
    ASSERT_TRUE(a.r.settle());
  }
  a.find("35=D 54=2 rejected");
  EXPECT_NE(a.status(), "No matches");
}

// App's state alone, to drive the find bar's doings directly.
AppState g_state;
ui::Node render_state_only(const ui::NoProps&) {
  g_state = use_app_state();
  return ui::nothing();
}
constexpr ui::Component<ui::NoProps> state_only{"Tagwright::tests::find_state", render_state_only};

// The sample session's rows, each read of a row waiting while the test holds `gate`: a search of
// them ends when the test lets it.
class GatedRows final : public logstore::RowSource {
 public:
  explicit GatedRows(std::mutex& gate) : rows_(parser::parse_messages(sample_text())), gate_(gate) {}

  std::size_t size() const override { return rows_.size(); }
  std::shared_ptr<const parser::FixMessage> message(std::size_t i) const override {
    pass();
    return rows_.message(i);
  }
  std::string msg_type(std::size_t i) const override {
    pass();
    return rows_.msg_type(i);
  }
  logstore::OrderIds order_ids(std::size_t i) const override {
    pass();
    return rows_.order_ids(i);
  }
  std::string source(std::size_t i) const override {
    pass();
    return rows_.source(i);
  }
  logstore::Growth growth() const override { return rows_.growth(); }

 private:
  void pass() const { const std::lock_guard wait(gate_); }
  logstore::MessageRows rows_;
  std::mutex& gate_;
};

// Typed, then Enter at once: the count of a shorter query still shows while the search for the
// query as typed runs. The step waits for that search and goes among its matches.
TEST(Find, EnterPressedWhileTheQueryAsTypedIsSearchedStepsAmongItsMatches) {
  // Sample rows, 0-based: the execution reports (35=8) are 5, 6, 8, 9 and 11; the ORCL order's
  // messages 7, 8 and 9.
  const struct {
    std::string shorter;  // searched to its end first; "" none
    std::string typed;
    bool forward;
    std::size_t selected;
    std::string status;
  } cases[] = {
      {"35=8", "35=8 orcl", true, 8, "1 of 2"},
      {"35=8", "35=8 orcl", false, 9, "2 of 2"},
      {"", "orcl", true, 7, "1 of 3"},
      {"", "orcl", false, 9, "3 of 3"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.typed + (c.forward ? ", Enter" : ", Shift+Enter") + " after " + c.shorter);
    std::mutex gate;
    ui::TestRenderer r{state_only};
    r.act([&] {
      show_messages(g_state, logstore::LogRows(std::make_shared<const GatedRows>(gate)));
      open_find(g_state);
      set_find_query(g_state, c.shorter);
    });
    ASSERT_TRUE(r.settle());
    {
      const std::lock_guard searching(gate);
      r.act([&] {
        set_find_query(g_state, c.typed);
        step_match(g_state, c.forward);
      });
      EXPECT_EQ(g_state.selected_index.peek(), std::nullopt) << "a step among the shorter query's matches";
    }
    ASSERT_TRUE(r.settle());
    EXPECT_EQ(g_state.selected_index.peek(), c.selected);
    EXPECT_EQ(find_status(g_state.find.peek(), g_state.selected_index.peek()), c.status);
    EXPECT_EQ(g_state.reveal_selection.peek(), 1u) << "the match is brought into view";
  }
}

// A step waiting for a search is dropped when what it waited for goes: the query changes, the
// list is replaced, the bar closes.
TEST(Find, AStepWaitingForASearchGoesWithIt) {
  const std::vector<std::pair<std::string, std::function<void()>>> cases = {
      {"another query", [] { set_find_query(g_state, "35=D"); }},
      {"Sample data", [] { load_sample_data(g_state); }},
      {"closed", [] { close_find(g_state); }},
  };
  for (const auto& [what, change] : cases) {
    SCOPED_TRACE(what);
    std::mutex gate;
    ui::TestRenderer r{state_only};
    r.act([&] {
      show_messages(g_state, logstore::LogRows(std::make_shared<const GatedRows>(gate)));
      open_find(g_state);
    });
    {
      const std::lock_guard searching(gate);
      r.act([&] {
        set_find_query(g_state, "orcl");
        step_match(g_state, true);
      });
    }
    r.act(change);
    ASSERT_TRUE(r.settle());
    EXPECT_EQ(g_state.selected_index.peek(), std::nullopt);
    EXPECT_FALSE(g_state.find.peek().searching);
  }
}

TEST(FindStatus, SaysWhereTheSelectionStandsAmongTheMatches) {
  const auto with = [](std::vector<std::size_t> matches) {
    FindState find;
    find.matches = std::make_shared<const std::vector<std::size_t>>(std::move(matches));
    return find;
  };
  FindState searching = with({1, 2});
  searching.progress = 0.407;
  const std::vector<std::tuple<FindState, std::optional<std::size_t>, std::string>> cases = {
      {FindState{}, 3, ""},
      {with({}), std::nullopt, "No matches"},
      {with({5}), std::nullopt, "1 match"},
      {with({5}), 5, "1 of 1"},
      {with({2, 5, 9}), 9, "3 of 3"},
      {with({2, 5, 9}), 4, "3 matches"},
      {searching, 1, "Searching \u2026 40 %"},
      {with(std::vector<std::size_t>(441'591)), std::nullopt, "441,591 matches"},
  };
  for (const auto& [find, selected, expected] : cases) {
    EXPECT_EQ(find_status(find, selected), expected);
  }
  // Counts are grouped by thousands in "N of M" too.
  std::vector<std::size_t> many(12'345);
  for (std::size_t i = 0; i < many.size(); ++i) many[i] = 2 * i;
  EXPECT_EQ(find_status(with(many), 2 * 1'233), "1,234 of 12,345");
}

TEST(OrderQuery, QuotesAnIdWithABlank) {
  EXPECT_EQ(order_query("ORD42"), "order:ORD42");
  EXPECT_EQ(order_query("ORD 42"), "order:\"ORD 42\"");
}

}  // namespace
}  // namespace tagwright::app
