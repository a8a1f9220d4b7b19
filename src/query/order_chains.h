#pragma once

// Which messages belong to one order's life. A cancel or a replace names the order it changes in
// OrigClOrdID (41) and gives itself a new ClOrdID (11); the broker's OrderID (37) stays with the
// order through all of them. So every ID a message carries names the same order: a message ties
// its 11, 41 and 37 together, and an order's life is every message tied, directly or through
// others, to the ID asked for. ClOrdIDs (11 and 41) and OrderIDs (37) are told apart, so an
// OrderID "1" is not a ClOrdID "1".
//
//   OrderChains chains;
//   for (i = 0 .. n) chains.add(rows.order_ids(i));   // in message order
//   chains.chain_of("ORD42");                            // positions, ascending
//
// Union-find over the IDs: adding is amortised constant time per message, chain_of is one pass.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

#include "logstore/order_ids.h"
#include "session/text_hash.h"

namespace tagwright::query {

class OrderChains {
 public:
  // The next message's IDs (the first call is message 0).
  void add(const logstore::OrderIds& ids);
  // The messages added so far.
  std::size_t size() const { return message_id_.size(); }
  // The positions of the messages tied to `id`, as a ClOrdID or as an OrderID, ascending.
  std::vector<std::size_t> chain_of(std::string_view id) const;

 private:
  static constexpr std::uint32_t NONE = UINT32_MAX;
  using Ids = session::TextMap<std::uint32_t>;

  std::uint32_t node_of(Ids& ids, std::string_view id);
  std::uint32_t root(std::uint32_t node) const;
  void unite(std::uint32_t a, std::uint32_t b);
  std::uint32_t find_node(const Ids& ids, std::string_view id) const;

  Ids client_ids_;  // 11 and 41
  Ids order_ids_;   // 37
  // Union-find parents; mutable so that lookups may shorten paths.
  mutable std::vector<std::uint32_t> parent_;
  // Per message, one of its IDs' nodes (all of them are united), or NONE.
  std::vector<std::uint32_t> message_id_;
};

}  // namespace tagwright::query
