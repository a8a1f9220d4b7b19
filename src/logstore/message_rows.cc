/*
 * Keeps a fixed list of parsed records behind a shared pointer and answers every row query by
 * index. The constructor copies each record's MsgType into a ShortType beside it, so type reads
 * skip the record.
 */
#include "logstore/message_rows.h"

#include <algorithm>
#include <utility>

namespace tagwright::logstore {

MessageRows::MessageRows(std::vector<parser::FixMessage> messages, std::vector<std::string> prefixes)
    : messages_(std::make_shared<const std::vector<parser::FixMessage>>(std::move(messages))),
      prefixes_(std::move(prefixes)) {
  types_.resize(messages_->size());
  for (std::size_t i = 0; i < types_.size(); ++i) {
    const std::string_view type = (*messages_)[i].msg_type;
    ShortType& kept = types_[i];
    // A type of 8 or more bytes is marked LONG_TYPE; msg_type_view then reads it from the record.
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

// The scratch string is unused: the view points into types_ or the shared records, which live as
// long as this object.
std::string_view MessageRows::msg_type_view(std::size_t i, std::string&) const {
  const ShortType& kept = types_.at(i);
  if (kept.size == ShortType::LONG_TYPE) return (*messages_)[i].msg_type;
  return {kept.bytes.data(), kept.size};
}

OrderIds MessageRows::order_ids(std::size_t i) const {
  return order_ids_of(messages_->at(i));
}

std::string MessageRows::source(std::size_t i) const { return std::string(messages_->at(i).fields.source()); }

std::string_view MessageRows::source_view(std::size_t i, std::string&) const { return messages_->at(i).fields.source(); }

std::string MessageRows::line_prefix(std::size_t i) const {
  // With fewer prefixes than rows (none given), a row past them gets an empty prefix.
  return i < prefixes_.size() ? prefixes_[i] : std::string();
}

Growth MessageRows::growth() const {
  Growth growth;
  // Nothing is ever appended, so every row counts as settled.
  growth.rows = growth.settled_rows = messages_->size();
  return growth;
}

}  // namespace tagwright::logstore
