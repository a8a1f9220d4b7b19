/*
 * Adapts a RowSource to MessageSource by forwarding each call, holding the result in a mutable
 * member so the returned view stays valid.
 */
#include "query/row_source_messages.h"

namespace tagwright::query {

std::string_view RowSourceMessages::msg_type(std::size_t i) const { return rows_.msg_type_view(i, msg_type_); }

std::string_view RowSourceMessages::text(std::size_t i) const { return rows_.text_view(i, text_); }

OrderKeys RowSourceMessages::order_keys(std::size_t i) const {
  order_ids_ = rows_.order_ids(i);
  return {order_ids_.client_order_id, order_ids_.orig_client_order_id, order_ids_.order_id};
}

const parser::FixMessage& RowSourceMessages::record(std::size_t i, parser::FixMessage&) const {
  // The scratch argument goes unused: the shared pointer keeps the parsed message alive until the
  // next record call.
  record_ = rows_.message(i);
  return *record_;
}

}  // namespace tagwright::query
