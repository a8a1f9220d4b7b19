/*
 * Tests navigate_rows. It maps a key, the selection's place among the shown rows, the count of
 * shown rows and a page size to the shown row to select. It returns nullopt for keys it does not
 * handle and for an empty list.
 */
#include "components/timeline/row_navigation.h"

#include <gtest/gtest.h>

namespace tagwright::components::timeline {
namespace {

struct NavigationCase {
  const char* name;
  const char* key;
  // When the flag is true, the selection is not on a shown row, and the number is the first shown
  // row after it. For example, {7, true} lies between rows 6 and 7.
  SelectionAt at;
  std::size_t count;
  std::optional<std::size_t> expected;
};

TEST(NavigateRows, MovesBySteppingPagingOrToAnEndAndStopsAtTheEnds) {
  // 100 shown rows, pages of 10.
  const NavigationCase cases[] = {
      {"down one", "ArrowDown", {5, false}, 100, 6},
      {"up one", "ArrowUp", {5, false}, 100, 4},
      {"down at the last row stays", "ArrowDown", {99, false}, 100, 99},
      {"up at the first row stays", "ArrowUp", {0, false}, 100, 0},
      {"a page down", "PageDown", {5, false}, 100, 15},
      {"a page up", "PageUp", {15, false}, 100, 5},
      {"a page down near the end stops at the last row", "PageDown", {95, false}, 100, 99},
      {"a page up near the start stops at the first row", "PageUp", {3, false}, 100, 0},
      {"home", "Home", {50, false}, 100, 0},
      {"end", "End", {50, false}, 100, 99},
      // Nothing selected: the selection's place is before the first row.
      {"down with nothing selected takes the first row", "ArrowDown", {0, true}, 100, 0},
      {"up with nothing selected takes the first row", "ArrowUp", {0, true}, 100, 0},
      {"end with nothing selected", "End", {0, true}, 100, 99},
      // The selected message is hidden between shown rows 6 and 7, so its place is 7.
      {"down from a hidden selection takes the row after it", "ArrowDown", {7, true}, 100, 7},
      {"up from a hidden selection takes the row before it", "ArrowUp", {7, true}, 100, 6},
      {"a hidden selection after every shown row", "ArrowDown", {100, true}, 100, 99},
      {"an empty list", "ArrowDown", {0, true}, 0, std::nullopt},
      {"another key", "Enter", {5, false}, 100, std::nullopt},
  };
  for (const NavigationCase& c : cases) {
    SCOPED_TRACE(c.name);
    // The page size is 10. For example, PageDown from 95 would reach 105 and stops at row 99, and
    // PageUp from 3 would reach -7 and stops at row 0.
    EXPECT_EQ(navigate_rows(c.key, c.at, c.count, 10), c.expected);
  }
}

}  // namespace
}  // namespace tagwright::components::timeline
