#include "session/seq_rows.h"

namespace tagwright::session {

void SeqRows::clear() {
  rows_.clear();
  far_.clear();
}

void SeqRows::set(std::uint64_t seq, Row row) {
  if (rows_.empty()) base_ = seq;
  // Room for the numbers up to twice those held, so that runs grow the vector and jumps do not.
  if (seq >= base_ && seq - base_ < 2 * rows_.size() + 4096) {
    const std::uint64_t at = seq - base_;
    if (at >= rows_.size()) rows_.resize(at + 1, NONE);
    rows_[at] = row;
  } else {
    far_[seq] = row;
  }
}

std::optional<Row> SeqRows::get(std::uint64_t seq) const {
  if (seq >= base_ && seq - base_ < rows_.size()) {
    if (rows_[seq - base_] != NONE) return rows_[seq - base_];
  }
  const auto found = far_.find(seq);
  if (found != far_.end()) return found->second;
  return std::nullopt;
}

}  // namespace tagwright::session
