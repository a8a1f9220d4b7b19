// The session view in the application, headless: Ctrl+I reads the log shown in the background and
// shows what was planted in it; its links select messages and show orders' lives; Escape closes
// it; a new list is read again.

#include "app/session_analysis.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/app.h"
#include "components/session_view/session_view.h"
#include "parser/parse_messages.h"
#include "session/latency_figures.h"
#include "session_log.h"
#include "ui/test_renderer.h"

namespace tagwright::app {
namespace {

using session::Row;
using ui::TestNode;

struct Application {
  ui::TestRenderer r{App};

  void load(const std::string& log) {
    r.input(r.get("textarea.fix-input"), log);
    r.click(r.get_by_text("Process"));
  }
  bool ctrl_i() { return r.key(r.body(), "Ctrl+I"); }
  // The row the timeline shows selected, 0-based; -1 for none.
  long long selected_row() const {
    const TestNode* row = r.query(".panel-timeline .row-selected");
    return row == nullptr ? -1 : std::stoll(*row->attr("aria-rowindex")) - 2;
  }
};

TEST(SessionAnalysis, WithoutCtrlIThereIsNoViewAndEscapeIsNotTaken) {
  Application a;
  a.load(test_support::session_log({.sessions = 1, .orders_per_session = 20}).text);
  EXPECT_EQ(a.r.query(".session-view"), nullptr);
  EXPECT_EQ(a.r.render_count(components::session_view::session_view), 0u);
  EXPECT_TRUE(a.r.get(".root").takes_key("Ctrl+I"));
  EXPECT_FALSE(a.r.get(".root").takes_key("Escape"));
}

TEST(SessionAnalysis, CtrlIReadsTheLogShownAndItsLinksSelectWhatWasPlanted) {
  const test_support::SessionLog log = test_support::session_log({.sessions = 2, .orders_per_session = 300, .seed = 5});
  const std::vector<parser::FixMessage> messages = parser::parse_messages(log.text);
  ASSERT_EQ(messages.size(), log.messages);
  Application a;
  a.load(log.text);
  ASSERT_TRUE(a.ctrl_i());
  ASSERT_NE(a.r.query(".session-view"), nullptr);
  ASSERT_TRUE(a.r.settle());
  EXPECT_EQ(a.r.query(".session-progress"), nullptr);
  // A hundred at most are listed.
  ASSERT_EQ(a.r.query_all(".session-reject").size(), std::min<std::size_t>(log.rejects.size(), 100));

  // Every gap link selects the row the generator planted its gap at; ten at most of a stream.
  std::vector<Row> planted;
  for (const auto& [stream, gaps] : log.gaps) {
    for (std::size_t i = 0; i < gaps.size() && i < 10; ++i) planted.push_back(gaps[i].row);
  }
  std::sort(planted.begin(), planted.end());
  std::vector<Row> selected;
  for (const TestNode* link : a.r.query_all(".session-gap .session-link")) {
    a.r.click(*link);
    selected.push_back(static_cast<Row>(a.selected_row()));
  }
  std::sort(selected.begin(), selected.end());
  EXPECT_EQ(selected, planted);

  // A reject's link, then its message's.
  ASSERT_FALSE(log.rejects.empty());
  const auto reject_links = a.r.query_all(".session-reject .session-link");
  a.r.click(*reject_links[0]);
  EXPECT_EQ(a.selected_row(), static_cast<long long>(log.rejects[0].row));
  a.r.click(*reject_links[1]);
  EXPECT_EQ(a.selected_row(), static_cast<long long>(log.rejects[0].refers_to));

  // The slowest ack: the find bar with its order's life.
  const session::Latency slowest = session::slowest(log.latencies.ack, 1).at(0);
  a.r.click(*a.r.query_all(".session-latency .session-slowest .session-link").at(0));
  ASSERT_TRUE(a.r.settle());
  EXPECT_EQ(a.r.get(".find-input").value(), "order:" + std::string(messages[slowest.from].client_order_id));

  // Escape in the view closes it.
  ASSERT_TRUE(a.r.key(a.r.get(".session-view"), "Escape"));
  EXPECT_EQ(a.r.query(".session-view"), nullptr);
}

TEST(SessionAnalysis, ANewListIsReadAgainAndEscapeFromTheWindowCloses) {
  const test_support::SessionLog first = test_support::session_log({.sessions = 1, .orders_per_session = 100, .seed = 2});
  const test_support::SessionLog second = test_support::session_log({.sessions = 3, .orders_per_session = 200, .seed = 3});
  ASSERT_NE(first.rejects.size(), second.rejects.size());
  Application a;
  a.load(first.text);
  ASSERT_TRUE(a.ctrl_i());
  ASSERT_TRUE(a.r.settle());
  EXPECT_EQ(a.r.get(".session-rejects h3").text_content(), "Rejects (" + std::to_string(first.rejects.size()) + ")");
  a.load(second.text);
  ASSERT_TRUE(a.r.settle());
  EXPECT_EQ(a.r.get(".session-rejects h3").text_content(), "Rejects (" + std::to_string(second.rejects.size()) + ")");
  EXPECT_EQ(a.r.query_all(".session-part").size(), 3u);
  ASSERT_TRUE(a.r.key(a.r.body(), "Escape"));
  EXPECT_EQ(a.r.query(".session-view"), nullptr);
  EXPECT_FALSE(a.r.get(".root").takes_key("Escape"));
}

}  // namespace
}  // namespace tagwright::app
