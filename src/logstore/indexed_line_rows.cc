#include "logstore/indexed_line_rows.h"

#include <algorithm>

namespace tagwright::logstore {

std::size_t IndexedLineRows::skipped() const {
  // Known once the first row settled; a restart of the log (a new epoch) finds it again when the
  // rows are counted (growth()), as every reader does after one.
  if (skipped_.load() >= 0) return static_cast<std::size_t>(skipped_.load());
  return find_skipped(index_->growth());
}

std::size_t IndexedLineRows::find_skipped(const Growth& growth) const {
  if (growth.rows == 0) return 0;
  if (skipped_epoch_.load() == growth.epoch && skipped_.load() >= 0) return static_cast<std::size_t>(skipped_.load());
  const std::size_t skip = index_->row_follows_message_begin(0) ? 0 : 1;
  // The first row may still change while it is the only one (a log still being written).
  if (growth.settled_rows > 0) {
    skipped_ = static_cast<int>(skip);
    skipped_epoch_ = growth.epoch;
  }
  return skip;
}

std::size_t IndexedLineRows::row(std::size_t i) const {
  return i + skipped();
}

std::size_t IndexedLineRows::size() const { return growth().rows; }

std::shared_ptr<const parser::FixMessage> IndexedLineRows::message(std::size_t i) const {
  return index_->message(row(i));
}

bool IndexedLineRows::message_at_hand(std::size_t i) const { return index_->message_at_hand(row(i)); }

std::string IndexedLineRows::msg_type(std::size_t i) const { return index_->msg_type(row(i)); }

OrderIds IndexedLineRows::order_ids(std::size_t i) const { return index_->order_ids(row(i)); }

std::string IndexedLineRows::source(std::size_t i) const { return index_->source(row(i)); }

std::string_view IndexedLineRows::msg_type_view(std::size_t i, std::string& scratch) const {
  return index_->msg_type_view(row(i), scratch);
}

std::string_view IndexedLineRows::source_view(std::size_t i, std::string& scratch) const {
  return index_->source_view(row(i), scratch);
}

std::string IndexedLineRows::line_prefix(std::size_t i) const { return index_->line_before(row(i)); }

Growth IndexedLineRows::growth() const {
  Growth growth = index_->growth();
  if (skipped_epoch_.load() != growth.epoch) skipped_ = -1;
  const std::size_t skip = find_skipped(growth);
  growth.rows -= std::min(growth.rows, skip);
  growth.settled_rows -= std::min(growth.settled_rows, skip);
  return growth;
}

}  // namespace tagwright::logstore
