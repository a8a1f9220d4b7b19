#pragma once

// Which rows of a long list are in the page. While a list is short it is rendered whole; past a
// limit only the rows in and near the scroll container's viewport are, between two spacers whose
// heights stand for the rows left out. WebKit's layout of grid rows grows with the square of
// their number, so this is what keeps a long list usable.
//
// Rows may be of any height (a row whose text wraps is taller). The page measures the rows it
// shows (RowHeights keeps them and estimates the rest) and says which row is at the top of the
// viewport; the window is computed from that row, not from a pixel position, so correcting an
// estimate never moves what the user is looking at: the page keeps that row where it was.

#include <cstddef>

#include "ui/row_heights.h"

namespace tagwright::ui {

struct ListWindowOptions {
  // Lists of at most this many rows are rendered whole, with no spacers.
  std::size_t full_render_limit = 300;
  // Rows rendered beyond each edge of the viewport.
  std::size_t overscan = 24;
  // The window's edges move in steps of this many rows, so that scrolling by a few pixels does
  // not render the list again.
  std::size_t step = 16;
  // Used until the page has reported the real values.
  double estimated_row_height = 28.0;
  double estimated_viewport_height = 1200.0;
  // The spacers never make the list taller than this: WebKit stops laying out an element near
  // 33.5 million px. A longer list is drawn with spacers scaled down, so that the scroll bar
  // still spans every row.
  double max_scroll_height = 8'000'000.0;

  friend bool operator==(const ListWindowOptions&, const ListWindowOptions&) = default;
};

// Where the viewport of a list is, as the page last said.
struct ListView {
  enum class Anchor {
    top,  // at the first row (nothing reported yet)
    row,  // `row` is the first row in view, its top `offset` px from the viewport's top
    end,  // scrolled to the end
  };
  Anchor anchor = Anchor::top;
  std::size_t row = 0;
  double offset = 0.0;
  double viewport_height = 0.0;  // 0: not known yet

  friend bool operator==(const ListView&, const ListView&) = default;
};

// Rows [first, last) are rendered; when `windowed`, between spacers of the given heights.
struct ListWindow {
  std::size_t first = 0;
  std::size_t last = 0;
  bool windowed = false;
  double top_spacer = 0.0;
  double bottom_spacer = 0.0;

  friend bool operator==(const ListWindow&, const ListWindow&) = default;
};

// Whether a list of `count` rows is windowed, rather than rendered whole.
inline bool is_windowed(std::size_t count, const ListWindowOptions& options) {
  return count > options.full_render_limit;
}

ListWindow compute_list_window(const RowHeights& heights, const ListView& view,
                               const ListWindowOptions& options);

// How much the spacers are scaled down so that the list stays below options.max_scroll_height.
double spacer_scale(const RowHeights& heights, const ListWindowOptions& options);

}  // namespace tagwright::ui
