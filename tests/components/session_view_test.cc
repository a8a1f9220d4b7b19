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
  std::vector<Row> orders;
  int closed = 0;

  explicit View(SessionViewProps shown) {
    shown.select_row = [this](Row row) { selected.push_back(row); };
    shown.show_order = [this](Row row) { orders.push_back(row); };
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

// The rate chart: one bar per bucket with messages, as tall as the square root of its count says
// (counts 1, 4, 16 of 16: a quarter, a half, the whole height), application messages below the
// session-level ones; a click selects the bucket's first message.
TEST(SessionView, TheRateChartDrawsABarPerBucketByTheSquareRootAndSelectsItsFirstMessage) {
  auto rate = std::make_shared<session::MessageRate>();
  rate->width_ns = 1'000'000;
  rate->buckets = {{0, 0, 1, 7}, {1'000'000, 0, 0, std::nullopt}, {2'000'000, 2, 2, 9}, {3'000'000, 4, 12, 3}};
  View view({.rate = rate, .progress = 1.0});
  const auto bars = view.r.query_all("svg.rate-chart g.rate-bucket");
  ASSERT_EQ(bars.size(), 3u);
  const auto height = [](const ui::TestNode& rect) { return std::stod(*rect.attr("height")); };
  const double full = height(*view.r.query_all("svg.rate-chart .chart-hit")[0]);
  struct Case {
    double application;
    double session;
  };
  // Bar heights full/4, full/2, full; split by the bucket's kinds.
  const Case cases[] = {{0.25, 0.0}, {0.25, 0.25}, {0.75, 0.25}};
  const auto applications = view.r.query_all("svg.rate-chart .rate-application");
  const auto sessions = view.r.query_all("svg.rate-chart .rate-session");
  ASSERT_EQ(applications.size(), 3u);
  ASSERT_EQ(sessions.size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) {
    SCOPED_TRACE(i);
    EXPECT_NEAR(height(*applications[i]), cases[i].application * full, 0.01);
    EXPECT_NEAR(height(*sessions[i]), cases[i].session * full, 0.01);
  }
  for (const ui::TestNode* bar : bars) view.r.click(*bar->children().back());
  EXPECT_EQ(view.selected, (std::vector<Row>{7, 9, 3}));
  EXPECT_EQ(view.r.get("svg.rate-chart g.rate-bucket title").text_content(), "00:00:00.000: 1 application, 0 session");
}

// Each latency histogram's bars select the request of their first latency; the slowest orders
// show their orders' lives.
TEST(SessionView, LatencyBarsSelectTheirFirstRequestAndTheSlowestShowTheirOrders) {
  auto summary = std::make_shared<session::SessionSummary>();
  summary->latencies.ack = {{10, 11, 3'000'000}, {12, 13, 1'500'000'000}, {14, 15, 4'000'000}};
  summary->latencies.cancel = {{20, 21, 500}};
  View view({.summary = summary, .progress = 1.0});
  const auto charts = view.r.query_all("svg.latency-chart");
  ASSERT_EQ(charts.size(), 2u);  // no fills: no chart
  std::vector<std::string> labels;
  for (const ui::TestNode* label : view.r.query_all("svg.latency-chart text")) labels.push_back(label->text_content());
  EXPECT_EQ(labels, (std::vector<std::string>{"1 ms", "1 s", "1 \u00b5s", "1 ms", "1 s"}));
  view.selected.clear();
  for (const ui::TestNode* bin : view.r.query_all("svg.latency-chart g.latency-bin")) view.r.click(*bin);
  // Empty bins select nothing; 3 and 4 ms share the 2 to 5 ms bin, whose first is row 10.
  EXPECT_EQ(view.selected, (std::vector<Row>{10, 12, 20}));
  for (const ui::TestNode* link : view.r.query_all(".session-slowest .session-link")) view.r.click(*link);
  EXPECT_EQ(view.orders, (std::vector<Row>{12, 14, 10, 20}));
}

// Long lists show their first entries and how many more there are: a log with thousands of
// rejects renders a bounded view.
TEST(SessionView, LongListsShowTheirFirstEntriesAndHowManyMore) {
  struct Case {
    std::size_t gaps;
    std::size_t rejects;
    std::size_t gap_links;
    std::size_t reject_rows;
    std::vector<std::string> more;
  };
  const Case cases[] = {
      {10, 100, 10, 100, {}},
      {11, 101, 10, 100, {"\u2026 1 more (find is:gap)", "\u2026 1 more (find is:reject)"}},
      {1500, 9000, 10, 100, {"\u2026 1,490 more (find is:gap)", "\u2026 8,900 more (find is:reject)"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.rejects);
    auto summary = std::make_shared<session::SessionSummary>();
    session::Stream stream{.sender = "A", .target = "B"};
    for (std::size_t i = 0; i < c.gaps; ++i) stream.gaps.push_back({.row = i, .expected = i, .received = i + 2});
    summary->sessions.push_back({"FIX.4.4", {stream}});
    for (std::size_t i = 0; i < c.rejects; ++i) {
      session::Reject reject;
      reject.row = i;
      reject.msg_type = "3";
      summary->rejects.push_back(reject);
    }
    View view({.summary = summary, .progress = 1.0});
    EXPECT_EQ(view.r.query_all(".session-gap .session-link").size(), c.gap_links);
    EXPECT_EQ(view.r.query_all(".session-reject").size(), c.reject_rows);
    EXPECT_EQ(ui::texts(view.r.query_all(".session-more")), c.more);
    view.r.click(*view.r.query_all(".session-gap .session-link").back());
    EXPECT_EQ(view.selected, std::vector<Row>{c.gap_links - 1});
  }
}

}  // namespace
}  // namespace tagwright::components::session_view
