#include "ui/list_window.h"

#include <algorithm>
#include <cmath>

namespace tagwright::ui {

namespace {

// The rows the viewport touches, [first, last).
struct Seen {
  std::size_t first;
  std::size_t last;
};

// Scrolled to the end: the last rows that fill the viewport.
Seen seen_from_end(const RowHeights& heights, double viewport) {
  std::size_t row = heights.count();
  double y = viewport;
  while (row > 0 && y > 0.0) y -= heights.height(--row);
  return {row, heights.count()};
}

Seen seen_from_row(const RowHeights& heights, std::size_t anchor, double offset, double viewport) {
  const std::size_t count = heights.count();
  anchor = std::min(anchor, count - 1);
  // Rows above the anchor show when its top is below the viewport's top.
  std::size_t first = anchor;
  for (double y = offset; first > 0 && y > 0.0;) y -= heights.height(--first);
  std::size_t last = anchor;
  double y = offset;
  while (last < count && y < viewport) y += heights.height(last++);
  // The list ends before the viewport does: the page shows its end instead.
  if (last == count && y < viewport) first = std::min(first, seen_from_end(heights, viewport).first);
  return {first, last};
}

}  // namespace

double spacer_scale(const RowHeights& heights, const ListWindowOptions& options) {
  const double total = heights.total();
  return total > options.max_scroll_height ? options.max_scroll_height / total : 1.0;
}

ListWindow compute_list_window(const RowHeights& heights, const ListView& view,
                               const ListWindowOptions& options) {
  const std::size_t count = heights.count();
  if (!is_windowed(count, options)) return {0, count, false, 0.0, 0.0};

  const double viewport =
      view.viewport_height > 0.0 ? view.viewport_height : options.estimated_viewport_height;
  Seen seen{};
  switch (view.anchor) {
    case ListView::Anchor::top: seen = seen_from_row(heights, 0, 0.0, viewport); break;
    case ListView::Anchor::row: seen = seen_from_row(heights, view.row, view.offset, viewport); break;
    case ListView::Anchor::end: seen = seen_from_end(heights, viewport); break;
  }

  // Widened by the overscan and snapped outwards to whole steps.
  const std::size_t step = std::max<std::size_t>(1, options.step);
  std::size_t first = seen.first > options.overscan ? seen.first - options.overscan : 0;
  std::size_t last = seen.last + options.overscan;
  first = first / step * step;
  last = std::min((last + step - 1) / step * step, count);

  // Whole pixels: a spacer that changes by a fraction would only make the page lay out again.
  const double scale = spacer_scale(heights, options);
  const double above = heights.offset_of(first);
  const double below = heights.total() - heights.offset_of(last);
  return {first, last, true, std::round(above * scale), std::round(below * scale)};
}

}  // namespace tagwright::ui
