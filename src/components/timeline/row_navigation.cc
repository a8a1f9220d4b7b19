#include "components/timeline/row_navigation.h"

#include <algorithm>

namespace tagwright::components::timeline {

std::optional<std::size_t> navigate_rows(std::string_view key, SelectionAt at, std::size_t count,
                                         std::size_t page_rows) {
  if (count == 0) return std::nullopt;
  const std::size_t last = count - 1;
  const std::size_t page = std::max<std::size_t>(1, page_rows);
  // A hidden selection sits between shown rows: the row after it is one step down, the row
  // before it one step up.
  const std::size_t down_from = at.hidden ? at.row : at.row + 1;
  const std::size_t up_steps_from = at.row;  // rows above the selection's place
  if (key == "Home") return 0;
  if (key == "End") return last;
  if (key == "ArrowDown") return std::min(down_from, last);
  if (key == "PageDown") return std::min(down_from + page - 1, last);
  if (key == "ArrowUp") return up_steps_from == 0 ? 0 : std::min(up_steps_from - 1, last);
  if (key == "PageUp") return up_steps_from < page ? 0 : std::min(up_steps_from - page, last);
  return std::nullopt;
}

}  // namespace tagwright::components::timeline
