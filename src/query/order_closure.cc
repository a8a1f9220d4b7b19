/*
 * Finds one order's life by rereading the log instead of keeping union-find state. The two sets
 * grow whenever a message touches a known ID, and end_pass reports whether a pass added any ID.
 */
#include "query/order_closure.h"

namespace tagwright::query {
namespace {

bool holds(const auto& ids, std::string_view id) { return !id.empty() && ids.contains(id); }

}  // namespace

// The asked ID goes into both sets, so it matches either as a ClOrdID or as an OrderID.
OrderClosure::OrderClosure(std::string_view id) {
  client_ids_.emplace(id);
  order_ids_.emplace(id);
}

bool OrderClosure::add(const logstore::OrderIds& ids) {
  const bool in_life = holds(client_ids_, ids.client_order_id) || holds(client_ids_, ids.orig_client_order_id) ||
                       holds(order_ids_, ids.order_id);
  if (!in_life) return false;
  for (const std::string* id : {&ids.client_order_id, &ids.orig_client_order_id}) {
    // grew_ stays set until end_pass, so one new ID anywhere in the pass asks for another pass.
    if (!id->empty()) grew_ |= client_ids_.insert(*id).second;
  }
  if (!ids.order_id.empty()) grew_ |= order_ids_.insert(ids.order_id).second;
  return true;
}

bool OrderClosure::end_pass() { return std::exchange(grew_, false); }

}  // namespace tagwright::query
