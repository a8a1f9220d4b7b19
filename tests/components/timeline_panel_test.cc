#include "components/timeline/timeline_panel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "app/sample_messages.h"
#include "parser/parse_message.h"
#include "parser/parse_messages.h"
#include "ui/test_renderer.h"
#include "ui/tooltip_when_cut.h"

namespace tagwright::components::timeline {
namespace {

using parser::FixMessage;
using ui::TestNode;


// A message of the given type whose sender names its position, so rows can be told apart.
FixMessage message_of_type(const std::string& msg_type, std::size_t position) {
  return parser::parse_message("8=FIX.4.2|35=" + msg_type + "|49=S" + std::to_string(position) + "|");
}

std::vector<FixMessage> messages_of_types(const std::vector<std::string>& types) {
  std::vector<FixMessage> messages;
  for (std::size_t i = 0; i < types.size(); ++i) messages.push_back(message_of_type(types[i], i));
  return messages;
}

// The timeline mounted alone, with its three values owned by the test.
struct Timeline {
  ui::TestRenderer r;
  ui::Signal<logstore::LogRows> messages = r.signal(logstore::LogRows());
  ui::Signal<std::optional<std::size_t>> selected = r.signal(std::optional<std::size_t>());
  ui::Signal<bool> skip = r.signal(false);

  explicit Timeline(std::vector<FixMessage> initial = {}) {
    messages.set(std::move(initial));
    r.mount({"test::root", [m = messages, s = selected, k = skip] {
               return timeline_panel({.messages = m, .selected_index = s, .skip_heartbeats = k});
             }});
  }

  std::vector<const TestNode*> rows() const { return r.query_all(".tbl-body .tbl-row"); }
  // The senders of the rows shown, which name the messages' positions.
  std::vector<std::string> row_senders() const {
    std::vector<std::string> senders;
    for (const TestNode* row : rows()) senders.push_back(row->children().at(1)->text_content());
    return senders;
  }
  std::vector<std::size_t> selected_rows() const {
    std::vector<std::size_t> positions;
    const auto all = rows();
    for (std::size_t i = 0; i < all.size(); ++i) {
      if (all[i]->has_class("row-selected")) positions.push_back(i);
    }
    return positions;
  }
  const TestNode& checkbox() const { return r.get(".panel-header input"); }
};

TEST(TimelinePanel, EmptyListShowsHeadingsAndTheEmptyState) {
  Timeline t;
  const TestNode& panel = t.r.get("div.panel-timeline");
  ASSERT_EQ(panel.children().size(), 2u);
  const TestNode& header = *panel.children()[0];
  EXPECT_TRUE(header.has_class("panel-header"));
  EXPECT_EQ(t.r.get(".panel-header h2").text_content(), "Timeline");
  EXPECT_EQ(t.r.get(".panel-header label.check-label").text_content(), " Skip heartbeats");
  EXPECT_EQ(t.checkbox().attr("type"), "checkbox");
  EXPECT_FALSE(t.checkbox().checked());

  const TestNode& wrap = *panel.children()[1];
  EXPECT_TRUE(wrap.has_class("table-wrap"));
  ASSERT_EQ(wrap.children().size(), 2u);
  EXPECT_EQ(wrap.children()[0]->classes(), (std::vector<std::string>{"tbl-header", "tbl-timeline-row"}));
  EXPECT_EQ(t.r.texts(".tbl-header span"),
            (std::vector<std::string>{"Time", "Sender", "Target", "Message", "Client order ID", "Detail"}));
  const TestNode& body = *wrap.children()[1];
  EXPECT_EQ(body.classes(), std::vector<std::string>{"tbl-body"});
  ASSERT_EQ(body.children().size(), 1u);
  EXPECT_EQ(body.children()[0]->classes(), std::vector<std::string>{"empty-state"});
  EXPECT_EQ(body.children()[0]->text_content(), "No messages parsed yet.");
}

TEST(TimelinePanel, RowsShowEachMessageInOrderWithItsCells) {
  Timeline t(parser::parse_messages(app::sample_text()));
  const std::vector<FixMessage> messages = parser::parse_messages(app::sample_text());
  const auto rows = t.rows();
  ASSERT_EQ(rows.size(), 15u);
  EXPECT_EQ(t.r.query(".empty-state"), nullptr);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    SCOPED_TRACE("row " + std::to_string(i));
    const TestNode& row = *rows[i];
    EXPECT_EQ(row.tag(), "div");
    EXPECT_EQ(row.attr("class"), "tbl-row tbl-timeline-row");
    const auto cells = row.children();
    ASSERT_EQ(cells.size(), 6u);
    for (const TestNode* cell : cells) EXPECT_EQ(cell->tag(), "span");
    EXPECT_EQ(cells[0]->attr("class"), "cell-time");
    EXPECT_EQ(cells[0]->text_content(), messages[i].time);
    EXPECT_EQ(cells[1]->text_content(), messages[i].sender);
    EXPECT_EQ(cells[2]->text_content(), messages[i].target);
    ASSERT_EQ(cells[3]->children().size(), 1u);
    EXPECT_EQ(cells[3]->children()[0]->text_content(), messages[i].label);
    EXPECT_EQ(cells[4]->text_content(), messages[i].client_order_id);
    EXPECT_EQ(cells[5]->attr("class"), "cell-wrap cell-detail");
  }
  // A few rows spelled out in full, from the session's text.
  struct Expected {
    std::size_t row;
    const char* time;
    const char* sender;
    const char* badge;
    const char* client_order_id;
    const char* detail;
  };
  const Expected expected[] = {
      {0, "23:24:06", "EXEC", "badge badge-green", "", ""},
      {2, "23:24:37", "EXEC", "badge badge-gray", "", ""},
      {4, "23:24:42", "BANZAI", "badge badge-orange", "1352157882577", "BUY  10000  MSFT"},
      {6, "23:24:42", "EXEC", "badge badge-green", "1352157882577", "BUY  10000  MSFT"},
      {7, "23:24:55", "BANZAI", "badge badge-orange", "1352157895032", "SELL  10000  ORCL"},
      {12, "23:25:16", "BANZAI", "badge badge-orange", "1352157916437", "BUY  SPY"},
      {13, "23:25:16", "EXEC", "badge badge-red", "", "Unsupported message type"},
  };
  for (const Expected& e : expected) {
    SCOPED_TRACE("row " + std::to_string(e.row));
    const auto cells = rows[e.row]->children();
    EXPECT_EQ(cells[0]->text_content(), e.time);
    EXPECT_EQ(cells[1]->text_content(), e.sender);
    EXPECT_EQ(cells[3]->children()[0]->attr("class"), e.badge);
    EXPECT_EQ(cells[4]->text_content(), e.client_order_id);
    EXPECT_EQ(cells[5]->text_content(), e.detail);
  }
}

TEST(TimelinePanel, BadgeColourFollowsTheTypeAndItsTextIsTheLabel) {
  struct Case {
    const char* chunk;
    const char* badge_class;
    const char* badge_text;
  };
  const Case cases[] = {
      // An execution report labelled by its ExecType stays green.
      {"8=FIX.4.2|35=8|150=2|", "badge badge-green", "ER FILL"},
      {"8=FIX.4.2|35=1|", "badge badge-gray", "TestRequest"},
      {"8=FIX.4.2|35=9|", "badge badge-red", "OrderCancelReject"},
      {"8=FIX.4.2|35=G|", "badge badge-orange", "OrderCancelReplaceRequest"},
      {"8=FIX.4.2|35=ZZ|", "badge badge-blue", "Unknown"},
      // No MsgType: an empty type (blue) and an empty label (an empty badge).
      {"8=FIX.4.2|49=X|", "badge badge-blue", ""},
  };
  std::vector<FixMessage> messages;
  for (const Case& c : cases) messages.push_back(parser::parse_message(c.chunk));
  Timeline t(messages);
  const auto badges = t.r.query_all(".tbl-row .badge");
  ASSERT_EQ(badges.size(), std::size(cases));
  for (std::size_t i = 0; i < badges.size(); ++i) {
    SCOPED_TRACE(cases[i].chunk);
    EXPECT_EQ(badges[i]->tag(), "span");
    EXPECT_EQ(badges[i]->attr("class"), cases[i].badge_class);
    EXPECT_EQ(badges[i]->text_content(), cases[i].badge_text);
  }
}

TEST(TimelinePanel, SkipHeartbeatsHidesHeartbeatsAndLogonsUntilCleared) {
  Timeline t(parser::parse_messages(app::sample_text()));
  t.r.change(t.checkbox(), true);
  EXPECT_TRUE(t.skip.get());
  EXPECT_TRUE(t.checkbox().checked());
  ASSERT_EQ(t.rows().size(), 11u);
  // The first four (two logons, two heartbeats) are gone; the first row left is the first order.
  EXPECT_EQ(t.rows()[0]->children()[3]->text_content(), "NewOrderSingle");

  t.r.change(t.checkbox(), false);
  EXPECT_FALSE(t.skip.get());
  EXPECT_FALSE(t.checkbox().checked());
  EXPECT_EQ(t.rows().size(), 15u);
}

TEST(TimelinePanel, FilterKeepsOnlyExactHeartbeatAndLogonTypesOut) {
  Timeline t(messages_of_types({"0", "1", "A", "00", "D", "0A", "A"}));
  t.skip.set(true);
  t.r.step();
  EXPECT_EQ(t.row_senders(), (std::vector<std::string>{"S1", "S3", "S4", "S5"}));
  EXPECT_EQ(t.r.get(".tbl-row .badge").attr("class"), "badge badge-gray") << "TestRequest stays, grey";
}

TEST(TimelinePanel, OnlyHeartbeatsAndLogonsWhileSkippingShowsTheEmptyState) {
  Timeline t(messages_of_types({"0", "A", "0"}));
  t.r.change(t.checkbox(), true);
  EXPECT_TRUE(t.rows().empty());
  EXPECT_EQ(t.r.get(".tbl-body .empty-state").text_content(), "No messages parsed yet.");
  t.r.change(t.checkbox(), false);
  EXPECT_EQ(t.rows().size(), 3u);
  EXPECT_EQ(t.r.query(".empty-state"), nullptr);
}

TEST(TimelinePanel, RowClickSelectsItsPositionInTheFullList) {
  Timeline t(messages_of_types({"A", "0", "D", "8", "0", "8"}));
  t.skip.set(true);
  t.r.step();
  ASSERT_EQ(t.row_senders(), (std::vector<std::string>{"S2", "S3", "S5"}));
  EXPECT_TRUE(t.selected_rows().empty());

  // The second row shown is message 3.
  t.r.click(*t.rows()[1]->children()[4]);
  EXPECT_EQ(t.selected.get(), std::optional<std::size_t>(3));
  EXPECT_EQ(t.selected_rows(), std::vector<std::size_t>{1});
  EXPECT_EQ(t.rows()[1]->attr("class"), "tbl-row tbl-timeline-row row-selected");

  // Clicking it again keeps it selected; clicking another moves the selection.
  t.r.click(*t.rows()[1]);
  EXPECT_EQ(t.selected.get(), std::optional<std::size_t>(3));
  EXPECT_EQ(t.selected_rows(), std::vector<std::size_t>{1});
  t.r.click(*t.rows()[2]->children()[3]->children()[0]);
  EXPECT_EQ(t.selected.get(), std::optional<std::size_t>(5));
  EXPECT_EQ(t.selected_rows(), std::vector<std::size_t>{2});
}

// A right click on a row selects it before the menu opens, as a left click does, wherever in the
// row it lands; the menu's "Copy as FIX" then copies that row's message.
TEST(TimelinePanel, RowRightClickSelectsTheRowClicked) {
  Timeline t(messages_of_types({"A", "0", "D", "8", "0", "8"}));
  t.skip.set(true);
  t.r.step();
  ASSERT_EQ(t.row_senders(), (std::vector<std::string>{"S2", "S3", "S5"}));
  t.r.click(*t.rows()[0]);
  ASSERT_EQ(t.selected.get(), std::optional<std::size_t>(2));

  struct RightClick {
    std::size_t row;
    std::size_t cell;
    std::size_t message;
  };
  for (const RightClick c : {RightClick{2, 0, 5}, RightClick{1, 4, 3}, RightClick{1, 0, 3}, RightClick{0, 5, 2}}) {
    SCOPED_TRACE("row " + std::to_string(c.row) + " cell " + std::to_string(c.cell));
    EXPECT_TRUE(t.r.context_menu(*t.rows()[c.row]->children()[c.cell]));
    EXPECT_EQ(t.selected.get(), std::optional<std::size_t>(c.message));
    EXPECT_EQ(t.selected_rows(), std::vector<std::size_t>{c.row});
  }
}

// A right click anywhere but a row leaves the selection as it was.
TEST(TimelinePanel, RightClickOutsideTheRowsKeepsTheSelection) {
  Timeline t(messages_of_types({"D", "8"}));
  for (const char* outside : {".tbl-header", ".panel-header h2", ".panel-header input"}) {
    SCOPED_TRACE(outside);
    EXPECT_FALSE(t.r.context_menu(t.r.get(outside)));
    EXPECT_EQ(t.selected.get(), std::nullopt);
  }
  t.r.click(*t.rows()[1]);
  EXPECT_FALSE(t.r.context_menu(t.r.get(".tbl-header")));
  EXPECT_EQ(t.selected.get(), std::optional<std::size_t>(1));
}

TEST(TimelinePanel, SelectionHiddenByTheFilterSurvivesAndShowsAgain) {
  Timeline t(messages_of_types({"D", "0", "8"}));
  t.r.click(*t.rows()[1]);
  ASSERT_EQ(t.selected.get(), std::optional<std::size_t>(1));

  t.r.change(t.checkbox(), true);
  EXPECT_EQ(t.rows().size(), 2u);
  EXPECT_TRUE(t.selected_rows().empty());
  EXPECT_EQ(t.selected.get(), std::optional<std::size_t>(1)) << "filtering never changes the selection";

  t.r.change(t.checkbox(), false);
  EXPECT_EQ(t.selected_rows(), std::vector<std::size_t>{1});
}

TEST(TimelinePanel, SelectionOutsideTheListHighlightsNothing) {
  Timeline t(messages_of_types({"D", "8"}));
  for (std::size_t index : {std::size_t{2}, std::size_t{1000}}) {
    t.selected.set(index);
    t.r.step();
    EXPECT_TRUE(t.selected_rows().empty()) << index;
  }
  t.selected.set(std::nullopt);
  t.r.step();
  EXPECT_TRUE(t.selected_rows().empty());
}

TEST(TimelinePanel, MessageTextsReachThePageAsText) {
  const std::string markup = "<img src=x onerror=alert(1)>";
  Timeline t({parser::parse_message("8=FIX.4.2|35=D|49=" + markup + "|56=<b>T</b>|11=</div>|58=" + markup + "|")});
  EXPECT_EQ(t.r.query("img"), nullptr);
  EXPECT_EQ(t.r.query("b"), nullptr);
  const auto cells = t.rows().at(0)->children();
  EXPECT_EQ(cells[1]->text_content(), markup);
  EXPECT_EQ(cells[2]->text_content(), "<b>T</b>");
  EXPECT_EQ(cells[4]->text_content(), "</div>");
  EXPECT_EQ(cells[5]->text_content(), markup);
}

TEST(TimelinePanel, RendersAgainOnlyWhenAValueItReadChanges) {
  Timeline t(messages_of_types({"D", "8"}));
  EXPECT_EQ(t.r.render_count(timeline_panel), 1u);
  t.selected.set(1);
  t.r.step();
  EXPECT_EQ(t.r.render_count(timeline_panel), 2u);
  t.skip.set(true);
  t.r.step();
  EXPECT_EQ(t.r.render_count(timeline_panel), 3u);
  t.messages.set(messages_of_types({"D"}));
  t.r.step();
  EXPECT_EQ(t.r.render_count(timeline_panel), 4u);
  EXPECT_EQ(t.rows().size(), 1u);
}

// Past a few hundred rows only the rows in and near view are in the page, between spacers that
// keep the scroll height; everything else behaves as with a short list.
TEST(TimelinePanel, LongListsPutOnlyTheRowsNearTheViewIntoThePage) {
  constexpr std::size_t COUNT = 5000;
  constexpr double ROW_HEIGHT = 25.0;
  std::vector<std::string> types;
  for (std::size_t i = 0; i < COUNT; ++i) types.push_back(i % 2 == 0 ? "0" : "D");
  Timeline t(messages_of_types(types));
  const TestNode& body = t.r.get(".tbl-body");
  t.r.scroll(body, 0, 500, ROW_HEIGHT);

  auto spacer_total = [&] {
    double total = 0;
    for (const TestNode* child : t.r.get(".tbl-body").children()) total += child->height().value_or(0);
    return total;
  };
  auto rows = t.rows();
  ASSERT_LT(rows.size(), 300u);
  ASSERT_GE(rows.size(), 20u) << "at least a viewport's worth";
  EXPECT_EQ(rows.front()->children()[1]->text_content(), "S0");
  EXPECT_DOUBLE_EQ(spacer_total() + static_cast<double>(rows.size()) * ROW_HEIGHT, COUNT * ROW_HEIGHT);
  EXPECT_EQ(t.r.query(".empty-state"), nullptr);

  // Scrolled to the middle: the rows there, each its own message.
  t.r.scroll(t.r.get(".tbl-body"), 2500 * ROW_HEIGHT, 500, ROW_HEIGHT);
  rows = t.rows();
  ASSERT_LT(rows.size(), 300u);
  std::vector<std::string> senders = t.row_senders();
  EXPECT_NE(std::find(senders.begin(), senders.end(), "S2500"), senders.end());
  EXPECT_NE(std::find(senders.begin(), senders.end(), "S2519"), senders.end());
  EXPECT_DOUBLE_EQ(spacer_total() + static_cast<double>(rows.size()) * ROW_HEIGHT, COUNT * ROW_HEIGHT);

  // A click there selects that message, and only its row is highlighted.
  const auto it = std::find(senders.begin(), senders.end(), "S2503");
  ASSERT_NE(it, senders.end());
  const std::size_t shown = static_cast<std::size_t>(it - senders.begin());
  t.r.click(*t.rows()[shown]);
  EXPECT_EQ(t.selected.get(), std::optional<std::size_t>(2503));
  EXPECT_EQ(t.selected_rows(), std::vector<std::size_t>{shown});

  // The filter applies the same way: heartbeats (every even position) are gone.
  t.r.change(t.checkbox(), true);
  t.r.scroll(t.r.get(".tbl-body"), 0, 500, ROW_HEIGHT);
  senders = t.row_senders();
  ASSERT_FALSE(senders.empty());
  EXPECT_EQ(senders[0], "S1");
  EXPECT_EQ(senders[1], "S3");
  EXPECT_DOUBLE_EQ(spacer_total() + static_cast<double>(t.rows().size()) * ROW_HEIGHT, COUNT / 2 * ROW_HEIGHT);
}

TEST(TimelinePanel, ListsWithinAFewHundredRowsAreRenderedWhole) {
  std::vector<std::string> types(300, "D");
  Timeline t(messages_of_types(types));
  const TestNode& body = t.r.get(".tbl-body");
  t.r.scroll(body, 0, 500, 25);
  const auto children = t.r.get(".tbl-body").children();
  ASSERT_EQ(children.size(), 300u);
  for (const TestNode* child : children) {
    EXPECT_TRUE(child->has_class("tbl-row"));
    EXPECT_FALSE(child->height().has_value());
  }
}

// The keyboard: keys pressed on the table move the selection over the shown rows and bring the
// selected row into view, in a list of thousands as in a short one.
TEST(TimelinePanel, NavigationKeysMoveTheSelectionOverTheShownRowsAndShowIt) {
  std::vector<std::string> types;
  for (int i = 0; i < 5000; ++i) types.push_back(i % 2 == 0 ? "0" : "D");
  Timeline t(messages_of_types(types));
  const TestNode& table = t.r.get(".table-wrap");
  t.r.change(t.checkbox(), true);  // heartbeats (even positions) hidden: 2500 rows shown

  ASSERT_TRUE(t.r.key(table, "ArrowDown", 20));
  EXPECT_EQ(t.selected.get(), std::optional<std::size_t>(1));
  t.r.key(table, "PageDown", 20);
  EXPECT_EQ(t.selected.get(), std::optional<std::size_t>(41));
  t.r.key(table, "ArrowUp", 20);
  EXPECT_EQ(t.selected.get(), std::optional<std::size_t>(39));

  t.r.key(t.r.get(".tbl-body"), "End", 20);
  EXPECT_EQ(t.selected.get(), std::optional<std::size_t>(4999));
  // The last row is brought in and the page is asked to show it.
  const auto& asked = t.r.get(".tbl-body").scroll_request();
  ASSERT_TRUE(asked.has_value());
  EXPECT_EQ(asked->row, 2499u);
  EXPECT_EQ(asked->place, ui::edit::ScrollToRow::Place::nearest);
  EXPECT_EQ(t.row_senders().back(), "S4999");
  EXPECT_EQ(t.selected_rows(), std::vector<std::size_t>{t.rows().size() - 1});

  t.r.key(table, "Home", 20);
  EXPECT_EQ(t.selected.get(), std::optional<std::size_t>(1));
  EXPECT_EQ(t.row_senders().front(), "S1");

  // A selected heartbeat, hidden now: down goes to the shown row after it.
  t.selected.set(100);
  t.r.step();
  t.r.key(table, "ArrowDown", 20);
  EXPECT_EQ(t.selected.get(), std::optional<std::size_t>(101));
}

// A screen reader reads the timeline as one grid: a header row, then the shown rows numbered
// from 2 whatever the filter hides, the selected one marked; the grid counts every shown row,
// also those a windowed list leaves out of the page.
TEST(TimelinePanel, TheGridNamesItsRowsCellsAndSelectionForScreenReaders) {
  Timeline t(messages_of_types({"0", "D", "A", "8", "D"}));
  t.selected.set(3);
  t.r.step();
  const TestNode& grid = t.r.get(".table-wrap");
  EXPECT_EQ(grid.attr("role"), "grid");
  EXPECT_EQ(grid.attr("tabindex"), "0");
  EXPECT_EQ(grid.attr("aria-rowcount"), "6");
  const TestNode& header = t.r.get(".tbl-header");
  EXPECT_EQ(header.attr("role"), "row");
  EXPECT_EQ(header.attr("aria-rowindex"), "1");
  for (const TestNode* cell : header.children()) EXPECT_EQ(cell->attr("role"), "columnheader");

  struct Expected {
    const char* sender;
    const char* rowindex;
    const char* selected;
  };
  const auto check_rows = [&](const std::vector<Expected>& expected) {
    const auto rows = t.rows();
    ASSERT_EQ(rows.size(), expected.size());
    for (std::size_t i = 0; i < rows.size(); ++i) {
      SCOPED_TRACE(expected[i].sender);
      EXPECT_EQ(rows[i]->children().at(1)->text_content(), expected[i].sender);
      EXPECT_EQ(rows[i]->attr("role"), "row");
      EXPECT_EQ(rows[i]->attr("aria-rowindex"), expected[i].rowindex);
      EXPECT_EQ(rows[i]->attr("aria-selected"), expected[i].selected);
      for (const TestNode* cell : rows[i]->children()) EXPECT_EQ(cell->attr("role"), "gridcell");
    }
  };
  check_rows({{"S0", "2", "false"}, {"S1", "3", "false"}, {"S2", "4", "false"}, {"S3", "5", "true"}, {"S4", "6", "false"}});

  t.r.change(t.checkbox(), true);
  EXPECT_EQ(t.r.get(".table-wrap").attr("aria-rowcount"), "4");
  check_rows({{"S1", "2", "false"}, {"S3", "3", "true"}, {"S4", "4", "false"}});
}

// The time, the CompIDs and the message's badge stay on one line, marked for the page to give them
// a tooltip when their text is cut; the Client order ID and the Detail wrap instead. No cell
// carries a tooltip of its own: the page sets one only on a cell it cuts. Invisible format
// characters show as marks.
TEST(TimelinePanel, ClientOrderIdsWrapAndOneLineCellsAreMarkedForATooltipWhenCut) {
  Timeline t({parser::parse_message("8=FIX.4.4|35=D|49=ALGO_ENGINE|56=EXCH_GW_A|52=20240101-12:00:00|"
                                    "11=\u202Eexe.live\u202C|54=1|38=100|55=MSFT|58=a very long free text|")});
  const std::string when_cut(ui::TOOLTIP_WHEN_CUT_ATTRIBUTE);
  const auto cells = t.rows()[0]->children();
  ASSERT_EQ(cells.size(), 6u);
  for (std::size_t column : {0u, 1u, 2u}) EXPECT_EQ(cells[column]->attr(when_cut), "") << "column " << column + 1;
  EXPECT_EQ(cells[3]->attr(when_cut), std::nullopt) << "the badge, not its cell";
  EXPECT_EQ(t.r.get(".tbl-row .badge").attr(when_cut), "");
  EXPECT_EQ(cells[4]->attr("class"), "cell-wrap");
  EXPECT_EQ(cells[5]->attr("class"), "cell-wrap cell-detail");
  for (std::size_t column : {4u, 5u}) EXPECT_EQ(cells[column]->attr(when_cut), std::nullopt) << "column " << column + 1;
  for (const TestNode* cell : t.r.query_all(".tbl-row span")) {
    EXPECT_EQ(cell->attr("title"), std::nullopt) << cell->text_content();
  }
  EXPECT_EQ(cells[4]->text_content(), "U+202Eexe.liveU+202C");
  EXPECT_EQ(t.r.texts(".tbl-row .format-mark"), (std::vector<std::string>{"U+202E", "U+202C"}));
  EXPECT_EQ(cells[5]->text_content(), "BUY  100  MSFT  a very long free text");
}

}  // namespace
}  // namespace tagwright::components::timeline

namespace tagwright::components::timeline {
namespace {

// The timeline with the two values a find bar adds: the only rows to show, and requests to bring
// the selection into view.
struct FoundTimeline {
  ui::TestRenderer r;
  ui::Signal<logstore::LogRows> messages = r.signal(logstore::LogRows());
  ui::Signal<std::optional<std::size_t>> selected = r.signal(std::optional<std::size_t>());
  ui::Signal<bool> skip = r.signal(false);
  ui::Signal<std::shared_ptr<const std::vector<std::size_t>>> only =
      r.signal(std::shared_ptr<const std::vector<std::size_t>>());
  ui::Signal<std::uint64_t> reveal = r.signal(std::uint64_t{0});

  explicit FoundTimeline(std::vector<FixMessage> initial) {
    messages.set(std::move(initial));
    r.mount({"test::root", [m = messages, s = selected, k = skip, o = only, v = reveal] {
               return timeline_panel(
                   {.messages = m, .selected_index = s, .skip_heartbeats = k, .only_rows = o, .reveal_selection = v});
             }});
  }
  std::vector<std::string> row_senders() const {
    std::vector<std::string> senders;
    for (const TestNode* row : r.query_all(".tbl-body .tbl-row")) senders.push_back(row->children().at(1)->text_content());
    return senders;
  }
  void show_only(std::vector<std::size_t> positions) {
    only.set(std::make_shared<const std::vector<std::size_t>>(std::move(positions)));
    r.step();
  }
};

TEST(TimelinePanel, OnlyRowsShowsThoseMessagesWithTheHeartbeatFilterOnTop) {
  FoundTimeline t(messages_of_types({"A", "D", "0", "8", "0", "D"}));
  t.show_only({0, 2, 3, 5});
  EXPECT_EQ(t.row_senders(), (std::vector<std::string>{"S0", "S2", "S3", "S5"}));
  t.skip.set(true);
  t.r.step();
  EXPECT_EQ(t.row_senders(), (std::vector<std::string>{"S3", "S5"}));
  // Keys move among the rows shown.
  t.selected.set(3);
  t.r.step();
  ASSERT_TRUE(t.r.key(t.r.get(".table-wrap"), "ArrowDown"));
  EXPECT_EQ(t.selected.peek(), std::optional<std::size_t>(5));
  t.show_only({});
  EXPECT_EQ(t.r.get(".empty-state").text_content(), "No messages parsed yet.");
  t.only.set(nullptr);
  t.skip.set(false);
  t.r.step();
  EXPECT_EQ(t.row_senders().size(), 6u);
}

TEST(TimelinePanel, ARevealRequestScrollsToTheSelectedRowWhereItIsShown) {
  std::vector<std::string> types(2000, "8");
  FoundTimeline t(messages_of_types(types));
  t.show_only({10, 500, 1500, 1999});
  t.selected.set(1500);
  t.reveal.set(1);
  t.r.step();
  const auto& scroll = t.r.get(".tbl-body").scroll_request();
  ASSERT_TRUE(scroll.has_value());
  // Message 1500 is the third row shown.
  EXPECT_EQ(scroll->row, 2u);
  // Without the filter it is row 1500; a selection not shown asks for no scroll.
  t.only.set(nullptr);
  t.reveal.set(2);
  t.r.step();
  EXPECT_EQ(t.r.get(".tbl-body").scroll_request()->row, 1500u);
  t.show_only({10});
  t.reveal.set(3);
  t.r.step();
  EXPECT_EQ(t.r.get(".tbl-body").scroll_request()->row, 1500u);
}

}  // namespace
}  // namespace tagwright::components::timeline
