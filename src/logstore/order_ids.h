#pragma once

#include <string>

#include "parser/fix_message.h"

namespace tagwright::logstore {

// The values that tie a message to an order's life, as parse_message would read them (the last
// occurrence of each tag wins; empty when the tag does not occur).
struct OrderIds {
  std::string client_order_id;       // ClOrdID (11)
  std::string orig_client_order_id;  // OrigClOrdID (41)
  std::string order_id;              // OrderID (37)

  friend bool operator==(const OrderIds&, const OrderIds&) = default;
};

// A parsed record's order IDs.
OrderIds order_ids_of(const parser::FixMessage& message);

}  // namespace tagwright::logstore
