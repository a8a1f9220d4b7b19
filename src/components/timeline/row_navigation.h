#pragma once

#include <cstddef>
#include <optional>
#include <string_view>

namespace tagwright::components::timeline {

// The row a navigation key moves the selection to, in a list of `count` shown rows. `at` is where
// the selection stands: `row` is its shown row, or, when the selected message is hidden (or none
// is selected), the shown row it would come before (`hidden`). ArrowUp/ArrowDown move by one,
// PageUp/PageDown by `page_rows`, Home/End go to the first/last row, never past either end.
// None when the list is empty or the key is not one of these.
struct SelectionAt {
  std::size_t row = 0;
  bool hidden = true;
};
std::optional<std::size_t> navigate_rows(std::string_view key, SelectionAt at, std::size_t count,
                                         std::size_t page_rows);

}  // namespace tagwright::components::timeline
