#pragma once

#include <memory>
#include <vector>

#include "logstore/row_source.h"

namespace tagwright::logstore {

// The rows of a log parsed whole (a paste, the sample session): a fixed list, settled from the
// start. message(i) hands out the held record itself, without a copy.
// A parsed record's ClOrdID, OrigClOrdID and OrderID: the last occurrence of each tag.
OrderIds order_ids_of(const parser::FixMessage& message);

class MessageRows final : public RowSource {
 public:
  explicit MessageRows(std::vector<parser::FixMessage> messages);

  std::size_t size() const override;
  std::shared_ptr<const parser::FixMessage> message(std::size_t i) const override;
  std::string msg_type(std::size_t i) const override;
  OrderIds order_ids(std::size_t i) const override;
  std::string text(std::size_t i) const override;
  Growth growth() const override;

 private:
  std::shared_ptr<const std::vector<parser::FixMessage>> messages_;
};

}  // namespace tagwright::logstore
