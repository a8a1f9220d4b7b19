#pragma once

// The rows " Skip heartbeats" leaves in a list that grows at its end (a followed log of millions),
// kept from one update to the next: an update reads the type of the rows added since the last one only
// (and again of the last rows not settled yet, which may still change). Another list, or the same
// log started again (a new epoch), is read whole. UI thread.
//
//   GrowingVisibleRows kept;
//   ShownPositions shown = kept.update(messages);   // after every growth: only the new rows are read

#include <cstddef>
#include <cstdint>
#include <memory>
#include <vector>

#include "logstore/log_rows.h"

namespace tagwright::components::timeline {

// The positions of the rows shown, ascending, as one update left them. The first `settled_count`
// lie in `settled`, which later updates of the same list extend but never change below that count;
// the rest follow in `rest`.
struct ShownPositions {
  std::shared_ptr<const std::vector<std::size_t>> settled;
  std::size_t settled_count = 0;
  std::vector<std::size_t> rest;

  std::size_t size() const { return settled_count + rest.size(); }
  // The position of shown row `row` (< size()).
  std::size_t operator[](std::size_t row) const {
    return row < settled_count ? (*settled)[row] : rest[row - settled_count];
  }
  // The first shown row whose position is `position` or later; size() when there is none.
  std::size_t lower_bound(std::size_t position) const;
};

class GrowingVisibleRows {
 public:
  // The rows of `messages` whose type " Skip heartbeats" does not hide.
  ShownPositions update(const logstore::LogRows& messages);

 private:
  std::weak_ptr<const logstore::RowSource> source_;
  std::uint64_t epoch_ = 0;
  // Shared with the updates handed out, which read only the part that was theirs.
  std::shared_ptr<std::vector<std::size_t>> settled_;
  // Settled rows read so far.
  std::size_t read_ = 0;
};

}  // namespace tagwright::components::timeline
