#pragma once

#include <memory>
#include <string>

#include "logstore/row_source.h"
#include "query/message_source.h"

namespace tagwright::query {

// The rows the window shows (a paste or an index over files) as a MessageSource, so that the find
// bar searches whatever the timeline reads. What it returns holds until the next call of the same
// member; one search reads it from one thread. The rows must outlive it.
class RowSourceMessages final : public MessageSource {
 public:
  explicit RowSourceMessages(const logstore::RowSource& rows) : rows_(rows) {}

  std::size_t size() const override { return rows_.size(); }
  std::string_view msg_type(std::size_t i) const override;
  std::string_view text(std::size_t i) const override;
  OrderKeys order_keys(std::size_t i) const override;
  const parser::FixMessage& record(std::size_t i, parser::FixMessage& scratch) const override;

 private:
  const logstore::RowSource& rows_;
  mutable std::string msg_type_;
  mutable std::string text_;
  mutable logstore::OrderIds order_ids_;
  mutable std::shared_ptr<const parser::FixMessage> record_;
};

}  // namespace tagwright::query
