#pragma once

// One order's life found by reading the log again rather than by keeping it: the IDs tied to the
// asked ID (see order_chains.h for what ties them), gathered over passes through the log.
//
//   OrderClosure life("ORD42");
//   do {
//     for (each message, in order) life.add(order_ids_of(message));
//   } while (life.end_pass());                // a pass found a new ID: an earlier message may
//                                             // carry it, so read again
//   for (each message) if (life.add(ids)) ... // the last pass found none: these are the life
//
// A message is in the life when one of its IDs is; its other IDs then are too. Only the IDs of
// the life are kept, so memory follows the order, not the log. Each pass but the last finds a
// message that ties a new ID; a cancel or replace usually follows what it names, so two passes
// find most lives.

#include <functional>
#include <string>
#include <string_view>
#include <unordered_set>

#include "logstore/order_ids.h"
#include "session/text_hash.h"

namespace tagwright::query {

class OrderClosure {
 public:
  // The life of `id`, as a ClOrdID (11 or 41) or as an OrderID (37).
  explicit OrderClosure(std::string_view id);

  // The next message of the pass: whether it is in the life as known so far. If it is, its IDs
  // join the life.
  bool add(const logstore::OrderIds& ids);
  // Ends a pass: whether it added an ID (a message earlier in the log may carry it).
  bool end_pass();

 private:
  using Ids = session::TextSet;

  Ids client_ids_;  // 11 and 41
  Ids order_ids_;   // 37
  bool grew_ = false;
};

}  // namespace tagwright::query
