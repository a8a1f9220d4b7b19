/*
 * Reads a record's order keys: ClOrdID from its summary member, OrigClOrdID and OrderID by
 * scanning its fields, where a repeated tag leaves its last value.
 */
#include "query/record_source.h"

#include "dictionary/tags.h"

namespace tagwright::query {

OrderKeys RecordSource::order_keys(std::size_t i) const {
  OrderKeys keys;
  keys.client_order_id = messages_[i].client_order_id;
  for (const parser::FixField& field : messages_[i].fields) {
    if (field.tag == tags::ORIG_CL_ORD_ID.text) keys.orig_client_order_id = field.value;
    else if (field.tag == tags::ORDER_ID.text) keys.order_id = field.value;
  }
  return keys;
}

}  // namespace tagwright::query
