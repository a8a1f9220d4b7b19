#pragma once

// Which rows of a long list are in the page. While a list is short it is rendered whole; past a
// limit only the rows in and near the scroll container's viewport are, between two spacers whose
// heights stand for the rows left out, so the scroll height stays that of the whole list. WebKit's
// layout of grid rows grows with the square of their number, so this is what keeps a long list
// usable.

#include <cstddef>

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

  friend bool operator==(const ListWindowOptions&, const ListWindowOptions&) = default;
};

// What the page last reported of the scroll container; 0 is "not known yet".
struct ScrollMetrics {
  double top = 0.0;
  double viewport_height = 0.0;
  double row_height = 0.0;

  friend bool operator==(const ScrollMetrics&, const ScrollMetrics&) = default;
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

ListWindow compute_list_window(std::size_t row_count, const ScrollMetrics& metrics,
                               const ListWindowOptions& options);

}  // namespace tagwright::ui
