#include "query/order_chains.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tagwright::query {
namespace {

using Positions = std::vector<std::size_t>;

OrderChains chains_of(const std::vector<logstore::OrderIds>& log) {
  OrderChains chains;
  for (const logstore::OrderIds& keys : log) chains.add(keys);
  return chains;
}

// (11, 41, 37) of each message.
const std::vector<logstore::OrderIds> LIFE = {
    {"A", "", ""},     // 0 NewOrderSingle A
    {"A", "", "X1"},   // 1 ER new: the broker's OrderID X1
    {"Z", "", ""},     // 2 another order
    {"B", "A", ""},    // 3 replace A by B
    {"B", "A", "X1"},  // 4 ER replaced
    {"", "", ""},      // 5 heartbeat
    {"C", "B", ""},    // 6 cancel B as C
    {"Z", "", "X2"},   // 7 ER for Z
    {"", "", "X1"},    // 8 a message with only the OrderID (a trade capture, say)
    {"D", "C", ""},    // 9 a second cancel of the same order, naming the first cancel
};

TEST(OrderChains, FollowsAnOrderThroughReplacesAndCancels) {
  const OrderChains chains = chains_of(LIFE);
  const Positions life = {0, 1, 3, 4, 6, 8, 9};
  // Every ID of the order names its whole life, whichever message it was first seen in.
  for (std::string id : {"A", "B", "C", "D", "X1"}) {
    SCOPED_TRACE(id);
    EXPECT_EQ(chains.chain_of(id), life);
  }
  EXPECT_EQ(chains.chain_of("Z"), (Positions{2, 7}));
  EXPECT_EQ(chains.chain_of("X2"), (Positions{2, 7}));
  EXPECT_EQ(chains.chain_of("nope"), Positions{});
  EXPECT_EQ(chains.chain_of(""), Positions{});
}

TEST(OrderChains, ALaterMessageJoinsTwoChainsSeenApart) {
  // The OrderID is learnt after both ClOrdIDs were used, on messages that shared no ID so far.
  const OrderChains chains = chains_of({{"A", "", ""}, {"B", "", "X"}, {"", "", "Y"}, {"A", "", "X"}});
  EXPECT_EQ(chains.chain_of("B"), (Positions{0, 1, 3}));
  EXPECT_EQ(chains.chain_of("Y"), (Positions{2}));
}

TEST(OrderChains, ClientOrderIdsAndOrderIdsAreDifferentNames) {
  // ClOrdID "1" and the OrderID "1" of another order do not tie the two orders together, but
  // order:1 shows both, since either may be meant.
  const OrderChains chains = chains_of({{"1", "", "100"}, {"2", "", "1"}, {"3", "", "200"}});
  EXPECT_EQ(chains.chain_of("100"), (Positions{0}));
  EXPECT_EQ(chains.chain_of("2"), (Positions{1}));
  EXPECT_EQ(chains.chain_of("1"), (Positions{0, 1}));
}

}  // namespace
}  // namespace tagwright::query
