/*
 * Groups messages into order lives with a union-find over IDs. Each distinct ClOrdID (11 or 41) or
 * OrderID (37) gets one node in parent_. add unites a message's IDs and records one node per
 * message. chain_of finds the root of the asked ID and collects every message whose recorded node
 * shares that root.
 */
#include "query/order_chains.h"

namespace tagwright::query {

std::uint32_t OrderChains::node_of(Ids& ids, std::string_view id) {
  // An empty ID gets no node, so a missing field ties nothing together.
  if (id.empty()) return NONE;
  const auto found = ids.find(id);
  if (found != ids.end()) return found->second;
  // A new node starts as its own parent, a singleton. Tags 11 and 41 share one map, so a 41 finds
  // the node an earlier 11 made.
  const auto node = static_cast<std::uint32_t>(parent_.size());
  parent_.push_back(node);
  ids.emplace(std::string(id), node);
  return node;
}

std::uint32_t OrderChains::find_node(const Ids& ids, std::string_view id) const {
  const auto found = ids.find(id);
  return found == ids.end() ? NONE : found->second;
}

std::uint32_t OrderChains::root(std::uint32_t node) const {
  // Path halving: every other node on the way up is pointed at its grandparent.
  while (parent_[node] != node) {
    parent_[node] = parent_[parent_[node]];
    node = parent_[node];
  }
  return node;
}

void OrderChains::unite(std::uint32_t a, std::uint32_t b) {
  if (a == NONE || b == NONE) return;
  a = root(a);
  b = root(b);
  // There is no rank: b's tree is hung under a, and path halving keeps lookups short.
  if (a != b) parent_[b] = a;
}

void OrderChains::add(const logstore::OrderIds& ids) {
  const std::uint32_t client = node_of(client_ids_, ids.client_order_id);
  const std::uint32_t original = node_of(client_ids_, ids.orig_client_order_id);
  const std::uint32_t order = node_of(order_ids_, ids.order_id);
  unite(client, original);
  // client and original are already united here, so either one stands for both when tying in the
  // OrderID.
  unite(client != NONE ? client : original, order);
  message_id_.push_back(client != NONE ? client : original != NONE ? original : order);
}

// For example, message 0 with 11=A and message 1 with 11=B 41=A 37=X share one root, so
// chain_of("X") gives {0, 1}.
std::vector<std::size_t> OrderChains::chain_of(std::string_view id) const {
  std::uint32_t as_client = find_node(client_ids_, id);
  std::uint32_t as_order = find_node(order_ids_, id);
  if (as_client != NONE) as_client = root(as_client);
  if (as_order != NONE) as_order = root(as_order);
  std::vector<std::size_t> chain;
  if (as_client == NONE && as_order == NONE) return chain;
  for (std::size_t i = 0; i < message_id_.size(); ++i) {
    if (message_id_[i] == NONE) continue;
    const std::uint32_t r = root(message_id_[i]);
    if (r == as_client || r == as_order) chain.push_back(i);
  }
  return chain;
}

}  // namespace tagwright::query
