// The session view in the real window: Ctrl+I opens it over a generated log; a click on a gap, a
// reject and a bar of the chart of messages over time selects that message in the timeline and
// the detail panel; Escape closes it and the page no longer holds it.

#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <tuple>

#include "app/app.h"
#include "real_window.h"
#include "session_log.h"

namespace tagwright::gui_test {
namespace {

using nlohmann::json;

const ui::WindowDescription WINDOW{"Tagwright", {1280.0, 900.0}};

// The value of the detail panel's row for `tag`, or null when it has none.
json detail_value(RealWindow& window, int tag) {
  return window.evaluate("(() => { const row = [...document.querySelectorAll('.panel-detail .tbl-row')]"
                         ".find(r => r.firstChild.textContent === '" + std::to_string(tag) + "');"
                         " return row ? row.children[2].textContent : null; })()");
}

// The timeline's selected row, 0-based; -1 for none.
long long selected_row(RealWindow& window) {
  const json index = window.evaluate(
      "(() => { const row = document.querySelector('.panel-timeline .row-selected');"
      " return row ? Number(row.getAttribute('aria-rowindex')) : null; })()");
  return index.is_number() ? index.get<long long>() - 2 : -1;
}

bool wait_for_selection(RealWindow& window, long long row) {
  return window.wait_for("(() => { const r = document.querySelector('.panel-timeline .row-selected');"
                         " return r !== null && r.getAttribute('aria-rowindex') === '" + std::to_string(row + 2) +
                         "'; })()");
}

void open_view(RealWindow& window) {
  window.evaluate("document.activeElement.blur(); null");
  window.key("ctrl+i");
  ASSERT_TRUE(window.wait_for("document.querySelector('.session-view') !== null"));
  ASSERT_TRUE(window.wait_for("document.querySelector('.session-view .session-progress') === null", 60s));
  window.settle();
}

TEST(SessionWindow, CtrlIShowsWhatWasPlantedAndItsLinksSelectTheMessages) {
  const test_support::SessionLog log = test_support::session_log({.sessions = 2, .orders_per_session = 300, .seed = 7});
  RealWindow window(app::App, WINDOW);
  ASSERT_TRUE(window.paste_into_input(log.text, 30s));
  window.click("button.btn-process");
  ASSERT_TRUE(window.wait_for("document.querySelector('.panel-timeline .tbl-row') !== null", 30s));
  EXPECT_EQ(window.count(".session-view"), 0);

  open_view(window);
  // Below the toolbar, the input, the notice line (here only its offer of the standard
  // dictionaries, which name fields of this log the built-in table does not) and above the panels.
  EXPECT_EQ(window.evaluate("[...document.querySelector('.root').children].map(e => e.className)"),
            json({"toolbar", "fix-input", "notice-offers", "session-view", "panels"}));
  EXPECT_EQ(window.evaluate("[...document.querySelectorAll('.notice-offer')].map(b => b.dataset.offer)"),
            json({"dictionaries"}));
  EXPECT_EQ(window.text(".session-rejects h3"), "Rejects (" + std::to_string(log.rejects.size()) + ")");

  // The first gap listed: the message selected is one the generator planted a gap at, by its
  // stream and the number received.
  std::set<std::tuple<std::string, std::string, std::string>> planted;
  std::size_t gaps = 0;
  for (const auto& [stream, list] : log.gaps) {
    for (const session::Gap& gap : list) planted.emplace(stream.first, stream.second, std::to_string(gap.received));
    gaps += std::min<std::size_t>(list.size(), 10);  // ten at most of a stream are listed
  }
  ASSERT_GT(gaps, 0u);
  EXPECT_EQ(window.count(".session-gap .session-link"), static_cast<int>(gaps));
  window.click(".session-gap .session-link");
  ASSERT_TRUE(window.wait_for("document.querySelector('.panel-timeline .row-selected') !== null"));
  ASSERT_TRUE(window.wait_for("document.querySelector('.panel-detail .tbl-row') !== null"));
  const json shown = json::array({detail_value(window, 49), detail_value(window, 56), detail_value(window, 34)});
  ASSERT_TRUE(shown[0].is_string() && shown[1].is_string() && shown[2].is_string()) << shown;
  EXPECT_EQ(planted.count({shown[0].get<std::string>(), shown[1].get<std::string>(), shown[2].get<std::string>()}), 1u)
      << shown;

  // The first reject: its row, and its MsgType in the detail panel.
  window.click(".session-reject .session-link");
  ASSERT_TRUE(wait_for_selection(window, static_cast<long long>(log.rejects[0].row)));
  ASSERT_TRUE(window.wait_for("document.querySelector('.panel-detail .tbl-row') !== null"));
  EXPECT_EQ(detail_value(window, 35), log.rejects[0].msg_type);
  // And the message it refers to.
  window.click(".session-reject .session-link:last-child");
  ASSERT_TRUE(wait_for_selection(window, static_cast<long long>(log.rejects[0].refers_to)));

  // The first bar of the chart of messages over time holds the log's first message, the first
  // session's Logon.
  ASSERT_GT(window.count("svg.rate-chart g.rate-bucket"), 1);
  EXPECT_EQ(window.evaluate("document.querySelector('svg.rate-chart rect').namespaceURI"), "http://www.w3.org/2000/svg");
  window.click("svg.rate-chart g.rate-bucket .chart-hit");
  ASSERT_TRUE(wait_for_selection(window, 0));
  EXPECT_EQ(detail_value(window, 35), "A");
  EXPECT_EQ(detail_value(window, 49), "BUYSIDE_ALGO_ENGINE_1");

  window.evaluate("document.querySelector('.session-view').scrollTop = 0; null");
  window.settle();
  ASSERT_TRUE(window.snapshot("session_view.png"));
  window.evaluate("(v => { v.scrollTop = v.scrollHeight; })(document.querySelector('.session-view')); null");
  window.settle();
  ASSERT_TRUE(window.snapshot("session_view_latencies.png"));

  window.click(".session-view");
  window.key("Escape");
  ASSERT_TRUE(window.wait_for("document.querySelector('.session-view') === null"));
  EXPECT_EQ(window.count(".session-view *"), 0);
  EXPECT_EQ(selected_row(window), 0);
}

// Messages at 0, 9.95, 10 and 20 seconds: 200 buckets of 100 ms (and 1 ns), the second and third
// messages in one bucket; three bars, the middle one selects the first of its two.
TEST(SessionWindow, ABarOfTheRateChartSelectsTheFirstMessageInIt) {
  const std::string log =
      "8=FIX.4.4|9=5|35=A|49=BUY|56=SELL|34=1|52=20261215-09:00:00.000|98=0|108=30|10=000|\n"
      "8=FIX.4.4|9=5|35=D|49=BUY|56=SELL|34=2|52=20261215-09:00:09.950|11=X1|10=000|\n"
      "8=FIX.4.4|9=5|35=D|49=BUY|56=SELL|34=3|52=20261215-09:00:10.000|11=X2|10=000|\n"
      "8=FIX.4.4|9=5|35=0|49=BUY|56=SELL|34=4|52=20261215-09:00:20.000|10=000|\n";
  RealWindow window(app::App, WINDOW);
  ASSERT_TRUE(window.paste_into_input(log));
  window.click("button.btn-process");
  ASSERT_TRUE(window.wait_for_count(".panel-timeline .tbl-body .tbl-row", 4));
  open_view(window);
  ASSERT_EQ(window.count("svg.rate-chart g.rate-bucket"), 3);
  window.click("svg.rate-chart g.rate-bucket:nth-of-type(2) .chart-hit");
  ASSERT_TRUE(wait_for_selection(window, 1));
  EXPECT_EQ(detail_value(window, 11), "X1");
  window.click("svg.rate-chart g.rate-bucket:nth-of-type(3) .chart-hit");
  ASSERT_TRUE(wait_for_selection(window, 3));
}

}  // namespace
}  // namespace tagwright::gui_test
