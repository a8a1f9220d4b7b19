#include "logstore/order_ids.h"

#include "dictionary/tags.h"

namespace tagwright::logstore {

OrderIds order_ids_of(const parser::FixMessage& message) {
  // The record keeps ClOrdID among its summary members; the other two are read from its fields,
  // the last occurrence winning as the summary members do.
  OrderIds ids{std::string(message.client_order_id), {}, {}};
  std::string_view orig_client_order_id;
  std::string_view order_id;
  for (const parser::FixField& field : message.fields) {
    if (field.tag == tags::ORIG_CL_ORD_ID.text) orig_client_order_id = field.value;
    else if (field.tag == tags::ORDER_ID.text) order_id = field.value;
  }
  ids.orig_client_order_id = orig_client_order_id;
  ids.order_id = order_id;
  return ids;
}

}  // namespace tagwright::logstore
