#include "ui/list_window.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "ui/row_heights.h"

namespace tagwright::ui {
namespace {

// Options with round numbers, so that each case's arithmetic fits in its comment.
ListWindowOptions options() {
  ListWindowOptions o;
  o.full_render_limit = 100;
  o.overscan = 5;
  o.step = 10;
  o.estimated_row_height = 20.0;
  o.estimated_viewport_height = 200.0;
  return o;
}

// `rows` rows, every one of them measured at `height` px.
RowHeights measured(std::size_t rows, double height) {
  RowHeights h;
  h.reset(rows, 20.0);
  for (std::size_t i = 0; i < rows; ++i) h.measure(i, height);
  return h;
}

ListView at_row(std::size_t row, double offset, double viewport) {
  return {ListView::Anchor::row, row, offset, viewport};
}

struct WindowCase {
  const char* name;
  RowHeights heights;
  ListView view;
  ListWindow expected;
};

TEST(ListWindow, RowsInAndNearTheViewportBetweenSpacers) {
  RowHeights estimated;
  estimated.reset(1000, 20.0);
  const WindowCase cases[] = {
      {"a list within the limit is whole, without spacers", measured(100, 20), at_row(50, 0, 200),
       {0, 100, false, 0, 0}},
      {"an empty list is whole", measured(0, 20), {}, {0, 0, false, 0, 0}},
      // Nothing reported yet: rows 0..10 seen (200/20), +5 overscan = 15, up to the step: 20.
      // Bottom spacer (1000-20)*20.
      {"estimates before the page has reported", estimated, {}, {0, 20, true, 0, 19600}},
      // Rows 30 px, viewport 300: rows 100..110 seen, 95..115 with overscan, snapped to 90..120.
      // Spacers 90*30 and (1000-120)*30.
      {"the middle of the list", measured(1000, 30), at_row(100, 0, 300), {90, 120, true, 2700, 26400}},
      // Row 100 half scrolled off: rows 100..111 seen, 95..116, snapped 90..120.
      {"a part of a row scrolled off", measured(1000, 30), at_row(100, -15, 300), {90, 120, true, 2700, 26400}},
      // Rows 990..1000 seen: 985..1000 with overscan, snapped 980..1000 (clamped).
      {"the end of the list", measured(1000, 30), {ListView::Anchor::end, 0, 0, 300}, {980, 1000, true, 29400, 0}},
      // Past the end (the list shrank): the end is shown.
      {"anchored past the end", measured(1000, 30), at_row(5000, 0, 300), {980, 1000, true, 29400, 0}},
      // The list ends before the viewport would: rows 995..1000 fill only 150 px, so the last
      // 300 px (990..1000) are what the page shows.
      {"too close to the end to fill the viewport", measured(1000, 30), at_row(995, 0, 300),
       {980, 1000, true, 29400, 0}},
      // The anchor's top 60 px below the viewport's top: the two rows above it show too.
      // Rows 98..108 seen, 93..113, snapped 90..120.
      {"an anchor below the viewport's top", measured(1000, 30), at_row(100, 60, 300), {90, 120, true, 2700, 26400}},
      // Just over the limit: rows 0..10 seen, +5 -> 0..20.
      {"one row over the limit", measured(101, 20), at_row(0, 0, 200), {0, 20, true, 0, 1620}},
  };
  for (const WindowCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(compute_list_window(c.heights, c.view, options()), c.expected);
  }
}

// Rows of two heights (every fourth wraps onto a second line): the window covers the viewport
// by the rows' own heights, and spacers and rows add up to the whole list.
TEST(ListWindow, RowsOfDifferentHeightsCoverTheViewportAndAddUp) {
  const ListWindowOptions o = options();
  for (std::size_t rows : {101u, 1000u, 100000u}) {
    RowHeights h;
    h.reset(rows, 20.0);
    for (std::size_t i = 0; i < rows; ++i) h.measure(i, i % 4 == 0 ? 45.0 : 25.0);
    for (std::size_t anchor = 0; anchor < rows; anchor += rows / 37 + 1) {
      SCOPED_TRACE(testing::Message() << rows << " rows, anchor " << anchor);
      const ListWindow w = compute_list_window(h, at_row(anchor, -7, 333), o);
      ASSERT_TRUE(w.windowed);
      ASSERT_LE(w.first, w.last);
      ASSERT_LE(w.last, rows);
      EXPECT_DOUBLE_EQ(w.top_spacer + (h.offset_of(w.last) - h.offset_of(w.first)) + w.bottom_spacer, h.total());
      EXPECT_LE(w.first, anchor);
      // From the anchor's top (7 px above the viewport) to the viewport's bottom, or the end.
      EXPECT_GE(h.offset_of(w.last), std::min(h.offset_of(anchor) - 7 + 333, h.total()));
    }
  }
}

TEST(ListWindow, ScrollingWithinAStepKeepsTheWindow) {
  const ListWindowOptions o = options();
  const RowHeights h = measured(1000, 30);
  const ListWindow at = compute_list_window(h, at_row(100, 0, 300), o);
  // Rows 100 -> 103 at the top, 95 -> 98 with overscan: both within 90..120.
  EXPECT_EQ(compute_list_window(h, at_row(103, 0, 300), o), at);
  // Rows 110..120 seen, 105..125 with overscan: 100..130.
  EXPECT_NE(compute_list_window(h, at_row(110, 0, 300), o), at);
}

// Ten million rows of 28 px are 280 million px, far beyond what WebKit lays out: the spacers are
// scaled so that the whole list stays under the limit, and both ends are still reached.
TEST(ListWindow, AListTallerThanThePageAllowsHasScaledSpacers) {
  ListWindowOptions o = options();
  o.max_scroll_height = 1'000'000;
  RowHeights h;
  h.reset(10'000'000, 28.0);
  const ListWindow middle = compute_list_window(h, at_row(5'000'000, 0, 280), o);
  const double scale = 1'000'000.0 / 280'000'000.0;
  EXPECT_EQ(middle.first, 4'999'990u);
  EXPECT_DOUBLE_EQ(middle.top_spacer, std::round(4'999'990 * 28 * scale));
  EXPECT_LT(middle.top_spacer + middle.bottom_spacer, o.max_scroll_height);
  const ListWindow end = compute_list_window(h, {ListView::Anchor::end, 0, 0, 280}, o);
  EXPECT_EQ(end.last, 10'000'000u);
  EXPECT_EQ(end.bottom_spacer, 0.0);
  const ListWindow top = compute_list_window(h, {}, o);
  EXPECT_EQ(top.first, 0u);
  EXPECT_EQ(top.top_spacer, 0.0);
}

TEST(RowHeights, UnmeasuredRowsTakeTheMeanOfTheMeasuredOnes) {
  RowHeights h;
  h.reset(1000, 28.0);
  EXPECT_DOUBLE_EQ(h.total(), 28'000.0);
  h.measure(10, 20.0);
  h.measure(600, 40.0);
  // Mean 30: 998 rows at 30, plus 20 and 40.
  EXPECT_DOUBLE_EQ(h.estimate(), 30.0);
  EXPECT_DOUBLE_EQ(h.total(), 998 * 30.0 + 60.0);
  EXPECT_DOUBLE_EQ(h.offset_of(11), 10 * 30.0 + 20.0);
  EXPECT_DOUBLE_EQ(h.offset_of(601), 599 * 30.0 + 20.0 + 40.0);
  // Measured again: the new height replaces the old one.
  h.measure(600, 60.0);
  EXPECT_DOUBLE_EQ(h.height(600), 60.0);
  EXPECT_DOUBLE_EQ(h.estimate(), 40.0);
  // Rows past the end and heights that are not positive are ignored.
  h.measure(1000, 99.0);
  h.measure(5, 0.0);
  EXPECT_DOUBLE_EQ(h.estimate(), 40.0);
}

TEST(RowHeights, RowAtIsTheInverseOfOffsetOf) {
  RowHeights h;
  h.reset(2000, 28.0);
  for (std::size_t i = 0; i < 2000; i += 3) h.measure(i, 17.0 + static_cast<double>(i % 5));
  for (std::size_t row : {0u, 1u, 255u, 256u, 257u, 1024u, 1999u}) {
    SCOPED_TRACE(row);
    EXPECT_EQ(h.row_at(h.offset_of(row)), row);
    EXPECT_EQ(h.row_at(h.offset_of(row) + h.height(row) - 0.01), row);
  }
  EXPECT_EQ(h.row_at(-5.0), 0u);
  EXPECT_EQ(h.row_at(h.total() + 100.0), 1999u);
}

}  // namespace
}  // namespace tagwright::ui
