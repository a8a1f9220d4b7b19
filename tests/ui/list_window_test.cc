#include "ui/list_window.h"

#include <gtest/gtest.h>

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

struct WindowCase {
  const char* name;
  std::size_t rows;
  ScrollMetrics metrics;
  ListWindow expected;
};

TEST(ListWindow, RowsInAndNearTheViewportBetweenSpacers) {
  const WindowCase cases[] = {
      {"a list within the limit is whole, without spacers", 100, {5000, 200, 20},
       {0, 100, false, 0, 0}},
      {"an empty list is whole", 0, {}, {0, 0, false, 0, 0}},
      // Nothing reported yet: rows 0..10 seen (200/20), +1 partial, +5 overscan = 16, up to
      // the step: 20. Bottom spacer (1000-20)*20.
      {"estimates before the page has reported", 1000, {}, {0, 20, true, 0, 19600}},
      // Row height 30, viewport 300: rows 100..110 seen (+1 partial), 95..116 with overscan,
      // snapped to 90..120. Spacers 90*30 and (1000-120)*30.
      {"the middle of the list", 1000, {3000, 300, 30}, {90, 120, true, 2700, 26400}},
      // A part of a row scrolled off: top 3015 is still row 100.
      {"a part of a row scrolled off", 1000, {3015, 300, 30}, {90, 120, true, 2700, 26400}},
      // Rows 990..1000 seen: 985..1000 with overscan, snapped 980..1000 (clamped).
      {"the end of the list", 1000, {29700, 300, 30}, {980, 1000, true, 29400, 0}},
      // Past the end (the list shrank): treated as scrolled to the end.
      {"scrolled past the end", 1000, {90000, 300, 30}, {980, 1000, true, 29400, 0}},
      // The viewport's height is known but the row height is not: the estimate, 20.
      // Rows 50..60 (+1): 45..66, snapped 40..70.
      {"row height still estimated", 1000, {1000, 200, 0}, {40, 70, true, 800, 18600}},
      // Just over the limit: the whole list fits on 101*20 px; rows 0..11+5 -> 0..20.
      {"one row over the limit", 101, {0, 200, 20}, {0, 20, true, 0, 1620}},
  };
  for (const WindowCase& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(compute_list_window(c.rows, c.metrics, options()), c.expected);
  }
}

TEST(ListWindow, SpacersAndRowsAlwaysAddUpToTheWholeList) {
  const ListWindowOptions o = options();
  for (std::size_t rows : {101u, 150u, 1000u, 100000u}) {
    for (double top = 0; top < static_cast<double>(rows) * 24; top += 997) {
      const ListWindow w = compute_list_window(rows, {top, 333, 24}, o);
      SCOPED_TRACE(testing::Message() << rows << " rows, top " << top);
      ASSERT_TRUE(w.windowed);
      ASSERT_LE(w.first, w.last);
      ASSERT_LE(w.last, rows);
      EXPECT_DOUBLE_EQ(w.top_spacer + static_cast<double>(w.last - w.first) * 24 + w.bottom_spacer,
                       static_cast<double>(rows) * 24);
      // The viewport is covered whenever it lies within the list.
      if (top + 333 <= static_cast<double>(rows) * 24) {
        EXPECT_LE(w.top_spacer, top);
        EXPECT_GE(static_cast<double>(w.last) * 24, top + 333);
      }
    }
  }
}

TEST(ListWindow, ScrollingWithinAStepKeepsTheWindow) {
  const ListWindowOptions o = options();
  const ListWindow at = compute_list_window(1000, {3000, 300, 30}, o);
  // 3000 -> 3090: rows 100 -> 103 seen, 95 -> 98 with overscan: both within 90..120.
  EXPECT_EQ(compute_list_window(1000, {3090, 300, 30}, o), at);
  // 3000 -> 3300: rows 110..121 seen, 105..127 with overscan: 100..130.
  EXPECT_NE(compute_list_window(1000, {3300, 300, 30}, o), at);
}

}  // namespace
}  // namespace tagwright::ui
