/*
 * Keeps the shown positions of a list that grows at its end. Settled rows are read once into a
 * shared vector. Rows not yet settled are read again on every update.
 */
#include "components/timeline/growing_visible_rows.h"

#include <algorithm>

#include "components/timeline/skipped_types.h"

namespace tagwright::components::timeline {

std::size_t ShownPositions::lower_bound(std::size_t position) const {
  // Binary search within the settled part only when `position` falls inside it; otherwise the
  // answer lies in `rest`. For example, settled [2,5], rest [8,9] and position 7 give 2+0 = 2.
  if (settled_count > 0 && (*settled)[settled_count - 1] >= position) {
    const auto begin = settled->begin();
    return static_cast<std::size_t>(
        std::lower_bound(begin, begin + static_cast<std::ptrdiff_t>(settled_count), position) - begin);
  }
  return settled_count + static_cast<std::size_t>(std::lower_bound(rest.begin(), rest.end(), position) - rest.begin());
}

ShownPositions GrowingVisibleRows::update(const logstore::LogRows& messages) {
  const logstore::Growth growth = messages.source().growth();
  // A new source, a new epoch or a first call discards what was read, so nothing is kept from
  // another list.
  if (source_.lock().get() != &messages.source() || epoch_ != growth.epoch || settled_ == nullptr) {
    // Looks handed out before keep the old positions; these start afresh.
    source_ = messages.handle();
    epoch_ = growth.epoch;
    settled_ = std::make_shared<std::vector<std::size_t>>();
    read_ = 0;
  }
  auto shown = [&](std::size_t i) { return !is_skipped_msg_type(messages.msg_type(i)); };
  for (; read_ < growth.settled_rows; ++read_) {
    if (shown(read_)) settled_->push_back(read_);
  }
  // The count is fixed now, so pushes made by later updates never change this view.
  ShownPositions positions{settled_, settled_->size(), {}};
  // Rows past `settled_rows` may still change, so each update reads them again into `rest`.
  for (std::size_t i = growth.settled_rows; i < growth.rows; ++i) {
    if (shown(i)) positions.rest.push_back(i);
  }
  return positions;
}

}  // namespace tagwright::components::timeline
