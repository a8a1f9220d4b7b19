#include "query/order_closure.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tagwright::query {
namespace {

using Positions = std::vector<std::size_t>;

struct Life {
  Positions positions;  // the messages of the last pass that are in the life
  int passes = 0;
};

// Passes over `log` until one adds no ID, as the decoder reads a log again.
Life life_of(std::string_view id, const std::vector<logstore::OrderIds>& log) {
  OrderClosure closure(id);
  Life life;
  do {
    life.positions.clear();
    ++life.passes;
    for (std::size_t i = 0; i < log.size(); ++i) {
      if (closure.add(log[i])) life.positions.push_back(i);
    }
  } while (closure.end_pass());
  return life;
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

TEST(OrderClosure, FindsAnOrdersLifeFromAnyOfItsIdsOverPasses) {
  struct Case {
    std::string id;
    Positions life;
    int passes;  // a pass that finds new IDs, then one that finds none
  };
  const std::vector<Case> cases = {
      {"A", {0, 1, 3, 4, 6, 8, 9}, 2},
      {"X1", {0, 1, 3, 4, 6, 8, 9}, 2},
      // Seen from its last cancel, the life is learnt backwards, one replace a pass.
      {"D", {0, 1, 3, 4, 6, 8, 9}, 4},
      {"Z", {2, 7}, 2},
      {"X2", {2, 7}, 2},
      {"nope", {}, 1},
      {"", {}, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.id);
    const Life life = life_of(c.id, LIFE);
    EXPECT_EQ(life.positions, c.life);
    EXPECT_EQ(life.passes, c.passes);
  }
}

TEST(OrderClosure, ALaterMessageJoinsIdsSeenApartAndKeepsClientAndOrderIdsApart) {
  // The OrderID is learnt after both ClOrdIDs were used, on messages that shared no ID so far.
  EXPECT_EQ(life_of("B", {{"A", "", ""}, {"B", "", "X"}, {"", "", "Y"}, {"A", "", "X"}}).positions,
            (Positions{0, 1, 3}));
  // ClOrdID "1" and the OrderID "1" of another order are not one ID, but order:1 finds both.
  const std::vector<logstore::OrderIds> log = {{"1", "", "100"}, {"2", "", "1"}, {"3", "", "200"}};
  EXPECT_EQ(life_of("100", log).positions, (Positions{0}));
  EXPECT_EQ(life_of("2", log).positions, (Positions{1}));
  EXPECT_EQ(life_of("1", log).positions, (Positions{0, 1}));
}

}  // namespace
}  // namespace tagwright::query
