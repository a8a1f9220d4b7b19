// Windowed lists: short lists are the plain tree; long ones hold the rows in and near the
// viewport between spacers whose heights keep the scroll height that of the whole list.

#include <gtest/gtest.h>

#include <map>
#include <optional>
#include <string>
#include <variant>

#include "ui/test_renderer.h"
#include "ui/ui.h"

namespace tagwright::ui {
namespace {

ListWindowOptions small_limits() {
  ListWindowOptions o;
  o.full_render_limit = 50;
  o.overscan = 4;
  o.step = 8;
  o.estimated_row_height = 30;
  o.estimated_viewport_height = 300;
  return o;
}

// A list of `count` rows "row i" in a scroll container, with an empty state after the rows;
// clicking a row selects it.
struct List {
  TestRenderer r;
  Signal<std::size_t> count;
  Signal<std::optional<std::size_t>> selected = r.signal(std::optional<std::size_t>());
  // The row last right-clicked.
  Signal<std::optional<std::size_t>> menu_row = r.signal(std::optional<std::size_t>());

  explicit List(std::size_t rows) : count(r.signal(rows)) {
    auto count_ = count;
    auto selected_ = selected;
    auto menu_row_ = menu_row;
    r.mount({"list", [count_, selected_, menu_row_] {
               const std::size_t n = count_.get();
               return el("div").cls("tbl-body")
                   .windowed_rows(n,
                                  [selected_, menu_row_](std::size_t i) {
                                    const bool chosen = selected_.get() == i;
                                    return Node(el("div")
                                                    .cls(chosen ? "tbl-row row-selected" : "tbl-row")
                                                    .text("row " + std::to_string(i))
                                                    .on_click([selected_, i] { selected_.set(i); })
                                                    .on_context_menu([menu_row_, i] { menu_row_.set(i); }));
                                  },
                                  small_limits())
                   .child(when(n == 0, el("div").cls("empty-state").text("No messages parsed yet.")));
             }});
  }

  const TestNode& body() const { return r.get(".tbl-body"); }
  std::vector<const TestNode*> rows() const { return r.query_all(".tbl-row"); }
  std::vector<double> spacers() const {
    std::vector<double> heights;
    for (const TestNode* child : body().children()) {
      if (child->height()) heights.push_back(*child->height());
    }
    return heights;
  }
};

TEST(WindowedList, AShortListIsExactlyThePlainTree) {
  List list(50);
  const auto children = list.body().children();
  ASSERT_EQ(children.size(), 50u);
  for (std::size_t i = 0; i < children.size(); ++i) {
    EXPECT_EQ(children[i]->text_content(), "row " + std::to_string(i));
    EXPECT_FALSE(children[i]->height().has_value());
  }
  EXPECT_FALSE(list.body().listens(EventType::scroll));
}

TEST(WindowedList, AnEmptyListShowsOnlyWhatFollowsTheRows) {
  List list(0);
  ASSERT_EQ(list.body().children().size(), 1u);
  EXPECT_EQ(list.body().children()[0]->text_content(), "No messages parsed yet.");
}

struct ScrollCase {
  const char* name;
  std::size_t rows;
  double top, viewport, row_height;
};

// The scroll bar dragged to a position the page has no rows at (it lies in a spacer): the list
// lands on the row at the same fraction of the list, renders the rows from there down, and asks
// the page to put that row at the viewport's top.
TEST(WindowedList, AJumpIntoASpacerLandsOnTheRowAtTheSameFractionOfTheList) {
  const ScrollCase cases[] = {
      {"middle", 10000, 29 * 5000 + 7, 600, 29},
      {"near the end", 10000, 29 * 10000 - 600, 600, 29},
      {"a hundred thousand rows", 100000, 3 * 50000, 900, 3},
  };
  for (const ScrollCase& c : cases) {
    SCOPED_TRACE(c.name);
    List list(c.rows);
    ASSERT_TRUE(list.body().listens(EventType::scroll));
    // Before the page measured anything, the spacer below stands for rows of 30 px; the rows above
    // it are drawn c.row_height px high.
    const auto before = list.body().children();
    const double fraction = (c.top - c.row_height * static_cast<double>(before.size() - 2)) / *before.back()->height();
    list.r.scroll(list.body(), c.top, c.viewport, c.row_height);

    const auto& asked = list.body().scroll_request();
    ASSERT_TRUE(asked.has_value());
    EXPECT_EQ(asked->place, edit::ScrollToRow::Place::top);
    EXPECT_EQ(asked->answers_report, 1u) << "it answers the first report, and is stale once the page has sent another";
    const std::size_t shown = before.size() - 2;
    const auto landed = static_cast<std::size_t>(static_cast<double>(shown) + fraction * static_cast<double>(c.rows - shown));
    EXPECT_NEAR(static_cast<double>(asked->row), static_cast<double>(landed), 1.0);

    const auto rows = list.rows();
    ASSERT_FALSE(rows.empty());
    const std::size_t first = std::stoul(rows.front()->text_content().substr(4));
    const std::size_t last = first + rows.size();
    for (std::size_t k = 0; k < rows.size(); ++k) {
      EXPECT_EQ(rows[k]->text_content(), "row " + std::to_string(first + k));
    }
    EXPECT_EQ(list.body().list_first(), first);
    // The row it landed on and every row the viewport holds below it are there.
    EXPECT_LE(first, asked->row);
    EXPECT_GE(static_cast<double>(last) * c.row_height,
              std::min(static_cast<double>(asked->row) * c.row_height + c.viewport, static_cast<double>(c.rows) * c.row_height));
    // Every row measured alike, so the spacers stand for rows of that height.
    const auto children = list.body().children();
    ASSERT_TRUE(children.front()->height().has_value());
    ASSERT_TRUE(children.back()->height().has_value());
    EXPECT_DOUBLE_EQ(*children.front()->height(), static_cast<double>(first) * c.row_height);
    EXPECT_DOUBLE_EQ(*children.back()->height(), static_cast<double>(c.rows - last) * c.row_height);
    EXPECT_EQ(children.size(), rows.size() + 2);
    EXPECT_LT(rows.size(), 1000u);
  }
}

// Rows of any height: the window follows the row the page says is at the top, so rows that wrap
// (taller than the rest) never leave a gap at the bottom of the viewport.
TEST(WindowedList, RowsTallerThanTheirNeighboursStillFillTheViewport) {
  List list(10000);
  // Every row from 40 on wraps to 90 px.
  const auto height = [](const TestNode& row) {
    return std::stoul(row.text_content().substr(4)) >= 40 ? 90.0 : 30.0;
  };
  list.r.scroll(list.body(), 30 * 30, 600, height);
  // The report measured the window; scrolling on measures the rows brought in.
  for (int i = 0; i < 4; ++i) list.r.scroll(list.body(), 30 * 30, 600, height);
  const auto rows = list.rows();
  ASSERT_FALSE(rows.empty());
  const std::size_t first = std::stoul(rows.front()->text_content().substr(4));
  const std::size_t last = first + rows.size();
  // Row 30 at the top, 10 rows of 30 px and then 90 px rows: rows 30..(40 + 300/90) in view.
  EXPECT_LE(first, 30u);
  EXPECT_GE(last, 44u);
  EXPECT_FALSE(list.body().scroll_request().has_value()) << "the page keeps its own rows in place";
}

TEST(WindowedList, AScrollStepKeepsThePageNodesOfTheRowsThatStay) {
  List list(10000);
  list.r.scroll(list.body(), 30 * 100, 300, 30);
  std::map<std::string, NodeId> ids;
  for (const TestNode* row : list.rows()) ids[row->text_content()] = row->id();
  const std::size_t batches = list.r.batches_applied();
  list.r.scroll(list.body(), 30 * 110, 300, 30);
  ASSERT_GT(list.r.batches_applied(), batches);
  std::size_t kept = 0;
  for (const TestNode* row : list.rows()) {
    const auto it = ids.find(row->text_content());
    if (it == ids.end()) continue;
    EXPECT_EQ(row->id(), it->second) << row->text_content();
    ++kept;
  }
  EXPECT_GT(kept, 10u);
  // Nothing of a row that stayed was written again.
  for (const Edit& op : list.r.batches().back().ops) {
    EXPECT_FALSE(std::holds_alternative<edit::SetText>(op));
  }
}

TEST(WindowedList, TheWindowMovesWithoutRenderingItsComponentAgain) {
  List list(10000);
  const std::size_t renders = list.r.render_count("list");
  list.r.scroll(list.body(), 30 * 3000, 300, 30);
  list.r.scroll(list.body(), 30 * 3100, 300, 30);
  EXPECT_EQ(list.r.render_count("list"), renders);
  EXPECT_EQ(list.rows().front()->text_content().substr(0, 6), "row 30");
}

// A click or right click on a row that the program has just moved out of the window, but that
// the page still showed when the user clicked it, reaches that row's own handler for it.
TEST(WindowedList, AClickOnARowThatJustLeftTheWindowReachesIt) {
  const bool right_clicks[] = {false, true};
  for (const bool right : right_clicks) {
    SCOPED_TRACE(right ? "right click" : "click");
    List list(10000);
    list.r.scroll(list.body(), 30 * 100, 300, 30);
    const NodeId clicked = list.r.get_by_text("row 100").id();
    // A step down: rows 112 on are in the window, row 100 has left it.
    list.r.scroll(list.body(), 30 * 118, 300, 30);
    ASSERT_EQ(list.r.dom().node(clicked), nullptr);
    list.r.deliver(right ? PageMessage(page_message::ContextMenu{clicked}) : PageMessage(page_message::Click{clicked}));
    list.r.step();
    const std::optional<std::size_t> row_100 = 100;
    EXPECT_EQ(list.selected.get(), right ? std::nullopt : row_100);
    EXPECT_EQ(list.menu_row.get(), right ? row_100 : std::nullopt);
  }
}

// A list of ten million rows: both ends are reached, and the spacers stay within what the page
// can lay out.
TEST(WindowedList, TenMillionRowsReachBothEnds) {
  List list(10'000'000);
  const ListWindowOptions limits = small_limits();
  double height = 0;
  for (const TestNode* child : list.body().children()) height += child->height().value_or(30.0);
  EXPECT_LE(height, limits.max_scroll_height + 1000);
  // The scroll bar at the bottom: the last row is shown.
  list.r.scroll(list.body(), height - 300, 300, 30);
  list.r.scroll(list.body(), height - 300, 300, 30);
  EXPECT_EQ(list.rows().back()->text_content(), "row 9999999");
  EXPECT_EQ(list.spacers().back(), 0.0);
  // And back at the top: the first.
  list.r.scroll(list.body(), 0, 300, 30);
  EXPECT_EQ(list.rows().front()->text_content(), "row 0");
  EXPECT_EQ(list.spacers().front(), 0.0);
}

TEST(WindowedList, BeforeThePageReportsTheTopRowsAreShownFromEstimates) {
  List list(1000);
  const auto rows = list.rows();
  ASSERT_FALSE(rows.empty());
  EXPECT_EQ(rows.front()->text_content(), "row 0");
  // 300 px estimated viewport over 30 px rows: at least the ten rows it shows.
  EXPECT_GE(rows.size(), 10u);
  EXPECT_EQ(list.spacers(),
            (std::vector<double>{0.0, static_cast<double>(1000 - rows.size()) * 30}));
}

TEST(WindowedList, ScrollingWithinTheWindowRendersNothing) {
  List list(1000);
  list.r.scroll(list.body(), 3000, 300, 30);
  const std::size_t renders = list.r.render_count("list");
  const std::size_t batches = list.r.batches_applied();
  list.r.scroll(list.body(), 3030, 300, 30);
  EXPECT_EQ(list.r.render_count("list"), renders);
  EXPECT_EQ(list.r.batches_applied(), batches);
}

TEST(WindowedList, AClickOnAWindowedRowReachesThatRow) {
  List list(10000);
  list.r.scroll(list.body(), 30 * 7000, 300, 30);
  list.r.click(list.r.get_by_text("row 7003"));
  EXPECT_EQ(list.selected.get(), std::optional<std::size_t>(7003));
  const auto marked = list.r.query_all(".row-selected");
  ASSERT_EQ(marked.size(), 1u);
  EXPECT_EQ(marked[0]->text_content(), "row 7003");
}

TEST(WindowedList, AValueReadByARowRerendersTheList) {
  List list(1000);
  list.selected.set(2);
  list.r.step();
  EXPECT_EQ(list.r.get(".row-selected").text_content(), "row 2");
}

TEST(WindowedList, ShrinkingBelowTheLimitGivesThePlainTreeAgain) {
  List list(1000);
  list.r.scroll(list.body(), 30 * 500, 300, 30);
  list.count.set(20);
  list.r.step();
  const auto children = list.body().children();
  ASSERT_EQ(children.size(), 20u);
  EXPECT_EQ(children.front()->text_content(), "row 0");
  EXPECT_TRUE(list.spacers().empty());
  EXPECT_FALSE(list.body().listens(EventType::scroll));
  list.count.set(0);
  list.r.step();
  EXPECT_EQ(list.body().text_content(), "No messages parsed yet.");
}

TEST(WindowedList, AListThatShrinksWhileScrolledShowsItsEnd) {
  List list(10000);
  list.r.scroll(list.body(), 30 * 9000, 300, 30);
  list.count.set(100);
  list.r.step();
  const auto rows = list.rows();
  ASSERT_FALSE(rows.empty());
  EXPECT_EQ(rows.back()->text_content(), "row 99");
  EXPECT_EQ(list.spacers().back(), 0.0);
}

}  // namespace
}  // namespace tagwright::ui
