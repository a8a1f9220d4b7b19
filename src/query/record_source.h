#pragma once

#include <span>

#include "query/message_source.h"

namespace tagwright::query {

// Parsed records as a MessageSource: what a pasted log is, or one message. The records must
// outlive it.
class RecordSource final : public MessageSource {
 public:
  explicit RecordSource(std::span<const parser::FixMessage> messages) : messages_(messages) {}

  std::size_t size() const override { return messages_.size(); }
  std::string_view msg_type(std::size_t i) const override { return messages_[i].msg_type; }
  std::string_view text(std::size_t i) const override { return messages_[i].fields.source(); }
  OrderKeys order_keys(std::size_t i) const override;
  const parser::FixMessage& record(std::size_t i, parser::FixMessage&) const override { return messages_[i]; }

 private:
  std::span<const parser::FixMessage> messages_;
};

}  // namespace tagwright::query
