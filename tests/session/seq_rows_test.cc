/*
 * Tests SeqRows, which maps a sequence number to the latest row set for it. get returns nullopt
 * for a number never set, and clear forgets every number. The cases cover a jump far ahead, a
 * number below the first and a skipped number.
 */
#include "session/seq_rows.h"

#include <gtest/gtest.h>

namespace tagwright::session {
namespace {

TEST(SeqRows, GivesTheLatestRowOfEachNumberNearOrFar) {
  SeqRows rows;
  rows.set(100, 0);
  rows.set(101, 1);
  rows.set(5'000'000, 2);  // a jump far ahead
  rows.set(99, 3);         // below the first
  rows.set(101, 4);        // again: the latest wins
  rows.set(103, 5);        // skipping 102
  EXPECT_EQ(rows.get(100), Row{0});
  EXPECT_EQ(rows.get(101), Row{4});
  EXPECT_EQ(rows.get(5'000'000), Row{2});
  EXPECT_EQ(rows.get(99), Row{3});
  EXPECT_EQ(rows.get(103), Row{5});
  EXPECT_EQ(rows.get(102), std::nullopt);
  EXPECT_EQ(rows.get(104), std::nullopt);
  // After clear, both near and far numbers are gone, and the map can be filled again.
  rows.clear();
  EXPECT_EQ(rows.get(100), std::nullopt);
  EXPECT_EQ(rows.get(5'000'000), std::nullopt);
  rows.set(7, 9);
  EXPECT_EQ(rows.get(7), Row{9});
}

}  // namespace
}  // namespace tagwright::session
