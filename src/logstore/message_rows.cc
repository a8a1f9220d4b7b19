#include "logstore/message_rows.h"

#include "dictionary/tags.h"

#include <algorithm>
#include <utility>

namespace tagwright::logstore {
namespace {

// The value of the last field with `tag`, as the parser\'s summary members pick theirs.
std::string last_value(const parser::FixMessage& message, std::string_view tag) {
  std::string_view value;
  for (const parser::FixField& field : message.fields) {
    if (field.tag == tag) value = field.value;
  }
  return std::string(value);
}

}  // namespace

OrderIds order_ids_of(const parser::FixMessage& message) {
  return {std::string(message.client_order_id), last_value(message, tags::ORIG_CL_ORD_ID.text), last_value(message, tags::ORDER_ID.text)};
}

MessageRows::MessageRows(std::vector<parser::FixMessage> messages)
    : messages_(std::make_shared<const std::vector<parser::FixMessage>>(std::move(messages))) {
  types_.resize(messages_->size());
  for (std::size_t i = 0; i < types_.size(); ++i) {
    const std::string_view type = (*messages_)[i].msg_type;
    ShortType& kept = types_[i];
    if (type.size() > kept.bytes.size()) {
      kept.size = ShortType::LONG_TYPE;
      continue;
    }
    std::copy(type.begin(), type.end(), kept.bytes.begin());
    kept.size = static_cast<std::uint8_t>(type.size());
  }
}

std::size_t MessageRows::size() const { return messages_->size(); }

std::shared_ptr<const parser::FixMessage> MessageRows::message(std::size_t i) const {
  // Shares ownership of the whole list: the record lives as long as any reader holds it.
  return {messages_, &messages_->at(i)};
}

std::string MessageRows::msg_type(std::size_t i) const {
  std::string unused;
  return std::string(msg_type_view(i, unused));
}

std::string_view MessageRows::msg_type_view(std::size_t i, std::string&) const {
  const ShortType& kept = types_.at(i);
  if (kept.size == ShortType::LONG_TYPE) return (*messages_)[i].msg_type;
  return {kept.bytes.data(), kept.size};
}

OrderIds MessageRows::order_ids(std::size_t i) const {
  const parser::FixMessage& message = messages_->at(i);
  return order_ids_of(message);
}

std::string MessageRows::text(std::size_t i) const { return std::string(messages_->at(i).fields.source()); }

std::string_view MessageRows::text_view(std::size_t i, std::string&) const { return messages_->at(i).fields.source(); }

Growth MessageRows::growth() const {
  Growth growth;
  growth.rows = growth.settled_rows = messages_->size();
  return growth;
}

}  // namespace tagwright::logstore
