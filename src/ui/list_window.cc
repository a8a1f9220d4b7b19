#include "ui/list_window.h"

#include <algorithm>
#include <cmath>

namespace tagwright::ui {

ListWindow compute_list_window(std::size_t row_count, const ScrollMetrics& metrics,
                               const ListWindowOptions& options) {
  if (row_count <= options.full_render_limit) return {0, row_count, false, 0.0, 0.0};

  const double row_height =
      metrics.row_height > 0.0 ? metrics.row_height : options.estimated_row_height;
  const double viewport =
      metrics.viewport_height > 0.0 ? metrics.viewport_height : options.estimated_viewport_height;
  const double top = std::max(0.0, metrics.top);
  const std::size_t step = std::max<std::size_t>(1, options.step);

  // Rows touched by the viewport, widened by the overscan and snapped outwards to whole steps.
  // A position past the end (the list just shrank) counts as scrolled to the end, where the
  // page is about to clamp it.
  const auto rows_seen = static_cast<std::size_t>(std::ceil(viewport / row_height));
  const std::size_t last_start = row_count > rows_seen ? row_count - rows_seen : 0;
  const auto first_seen =
      std::min(static_cast<std::size_t>(std::floor(top / row_height)), last_start);
  const std::size_t last_seen = first_seen + rows_seen + 1;  // a partly shown row at the bottom
  std::size_t first = first_seen > options.overscan ? first_seen - options.overscan : 0;
  std::size_t last = last_seen + options.overscan;
  first = first / step * step;
  last = (last + step - 1) / step * step;
  last = std::min(last, row_count);

  return {first, last, true, static_cast<double>(first) * row_height,
          static_cast<double>(row_count - last) * row_height};
}

}  // namespace tagwright::ui
