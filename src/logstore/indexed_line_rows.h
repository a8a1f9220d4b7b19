#pragma once

// An opened log read by lines: the rows of its index, each with its line prefix, and without the
// row that the text before the log's first "8=FIX" would make (a prefix, not a message). The
// index keeps nothing more for it: a row's prefix is read from the log when asked.

#include <atomic>
#include <memory>

#include "logstore/log_index.h"

namespace tagwright::logstore {

class IndexedLineRows final : public RowSource {
 public:
  explicit IndexedLineRows(std::shared_ptr<const LogIndex> index) : index_(std::move(index)) {}

  std::size_t size() const override;
  std::shared_ptr<const parser::FixMessage> message(std::size_t i) const override;
  bool message_at_hand(std::size_t i) const override;
  std::string msg_type(std::size_t i) const override;
  OrderIds order_ids(std::size_t i) const override;
  std::string source(std::size_t i) const override;
  std::string_view msg_type_view(std::size_t i, std::string& scratch) const override;
  std::string_view source_view(std::size_t i, std::string& scratch) const override;
  std::string line_prefix(std::size_t i) const override;
  Growth growth() const override;

  // 1 when the index's first row is the text before the first message, else 0.
  std::size_t skipped() const;

 private:
  // skipped() as `growth` of the index stands, kept once the first row settled.
  std::size_t find_skipped(const Growth& growth) const;
  // The index's row for row i, which must be there (as the index would say).
  std::size_t row(std::size_t i) const;

  std::shared_ptr<const LogIndex> index_;
  // What skipped() found, once the first row is settled: -1 until then.
  mutable std::atomic<int> skipped_{-1};
  mutable std::atomic<std::uint64_t> skipped_epoch_{0};
};

}  // namespace tagwright::logstore
