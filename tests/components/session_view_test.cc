#include "components/session_view/session_view.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "parser/parse_messages.h"
#include "session/session_analyzer.h"
#include "session_log.h"
#include "ui/test_renderer.h"

namespace tagwright::components::session_view {
namespace {

using session::Row;

struct View {
  ui::TestRenderer r;
  ui::Signal<SessionViewProps> props = r.signal(SessionViewProps{});
  std::vector<Row> selected;
  int closed = 0;

  explicit View(SessionViewProps shown) {
    shown.select_row = [this](Row row) { selected.push_back(row); };
    shown.close = [this] { ++closed; };
    props.set(std::move(shown));
    r.mount({"sessions", [p = props] { return session_view(p.get()); }});
  }
};

std::shared_ptr<const session::SessionSummary> summary_of(const std::string& log) {
  session::SessionAnalyzer analyzer;
  const std::vector<parser::FixMessage> messages = parser::parse_messages(log);
  for (std::size_t row = 0; row < messages.size(); ++row) analyzer.add(row, messages[row]);
  return std::make_shared<const session::SessionSummary>(analyzer.finish());
}

// Every gap and reject of a generated log is listed, and its link selects the row the generator
// put it at.
TEST(SessionView, ListsEveryGapAndRejectAndSelectsTheirMessages) {
  const test_support::SessionLog log = test_support::session_log({.sessions = 2, .orders_per_session = 200, .seed = 11});
  View view({.summary = summary_of(log.text), .progress = 1.0});

  std::vector<Row> gap_rows;
  std::size_t lost = 0;
  for (const auto& [stream, gaps] : log.gaps) {
    for (const session::Gap& gap : gaps) {
      gap_rows.push_back(gap.row);
      lost += gap.confirmed ? 1 : 0;
    }
  }
  std::sort(gap_rows.begin(), gap_rows.end());
  const auto gap_links = view.r.query_all(".session-gap .session-link");
  ASSERT_EQ(gap_links.size(), gap_rows.size());
  EXPECT_EQ(view.r.query_all(".session-lost").size(), lost);
  EXPECT_EQ(view.r.query_all(".session-gap .session-not-in-log").size(), gap_rows.size() - lost);
  for (std::size_t i = 0; i < gap_links.size(); ++i) view.r.click(*gap_links[i]);
  std::sort(view.selected.begin(), view.selected.end());
  EXPECT_EQ(view.selected, gap_rows);

  view.selected.clear();
  const auto rejects = view.r.query_all(".session-reject");
  ASSERT_EQ(rejects.size(), log.rejects.size());
  EXPECT_EQ(view.r.get(".session-rejects h3").text_content(), "Rejects (" + std::to_string(log.rejects.size()) + ")");
  const auto reject_links = view.r.query_all(".session-reject .session-link");
  ASSERT_EQ(reject_links.size(), 2 * log.rejects.size());  // the reject, then what it refers to
  for (const ui::TestNode* link : reject_links) view.r.click(*link);
  std::vector<Row> expected;
  for (const test_support::PlantedReject& reject : log.rejects) {
    expected.push_back(reject.row);
    expected.push_back(reject.refers_to);
  }
  EXPECT_EQ(view.selected, expected);
  EXPECT_TRUE(view.r.query_all(".session-progress").empty());
}

TEST(SessionView, ShowsProgressWhileReadingAndClosesOnEscape) {
  View view({.summary = nullptr, .progress = 0.4});
  EXPECT_EQ(view.r.get(".session-progress").text_content(), "Reading \u2026 40 %");
  EXPECT_TRUE(view.r.query_all(".session-part").empty());
  view.r.key(view.r.get(".session-view"), "Escape");
  view.r.click(view.r.get(".session-close"));
  EXPECT_EQ(view.closed, 2);
}

// CompIDs and Texts from the log are text in the page, never markup.
TEST(SessionView, ShowsTextsFromTheLogAsText) {
  const std::string markup = "<img src=x onerror=alert(1)>";
  const std::string log = "8=FIX.4.4|9=5|35=A|49=" + markup + "|56=B|34=1|98=0|108=30|10=000|\n"
                          "8=FIX.4.4|9=5|35=5|49=" + markup + "|56=B|34=2|58=" + markup + "|10=000|\n";
  View view({.summary = summary_of(log), .progress = 1.0});
  EXPECT_TRUE(view.r.query_all(".session-view img").empty());
  EXPECT_EQ(view.r.get(".session-stream").text_content(), markup + " \u2192 B");
}

}  // namespace
}  // namespace tagwright::components::session_view
