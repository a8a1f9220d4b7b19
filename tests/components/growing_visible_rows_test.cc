// The heartbeat filter over a list that grows: after every change its positions are those a
// filter over the whole list gives, while it reads only the rows that may have changed.

#include "components/timeline/growing_visible_rows.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "logstore/message_rows.h"

namespace tagwright::components::timeline {
namespace {

// A log of message types that grows, whose last rows may be unsettled, and that may start again.
// Counts the types read, to tell what an update read again.
class GrowingTypes final : public logstore::RowSource {
 public:
  std::vector<std::string> types;
  std::size_t settled = 0;
  std::uint64_t epoch = 0;
  mutable std::size_t reads = 0;

  std::size_t size() const override { return types.size(); }
  std::shared_ptr<const parser::FixMessage> message(std::size_t i) const override {
    auto record = std::make_shared<parser::FixMessage>();
    record->msg_type = types.at(i);
    return record;
  }
  std::string msg_type(std::size_t i) const override {
    ++reads;
    return types.at(i);
  }
  logstore::OrderIds order_ids(std::size_t) const override { return {}; }
  std::string source(std::size_t i) const override { return "35=" + types.at(i); }
  logstore::Growth growth() const override {
    logstore::Growth growth;
    growth.epoch = epoch;
    growth.rows = types.size();
    growth.settled_rows = settled;
    return growth;
  }
};

std::vector<std::size_t> positions_of(const ShownPositions& shown) {
  std::vector<std::size_t> positions;
  for (std::size_t row = 0; row < shown.size(); ++row) positions.push_back(shown[row]);
  return positions;
}

// The positions a filter over the whole list gives: every row but Heartbeats ("0") and Logons
// ("A"), those types exactly.
std::vector<std::size_t> shown_of(const std::vector<std::string>& types) {
  std::vector<std::size_t> shown;
  for (std::size_t i = 0; i < types.size(); ++i) {
    if (types[i] != "0" && types[i] != "A") shown.push_back(i);
  }
  return shown;
}

TEST(GrowingVisibleRows, HidesHeartbeatsAndLogonsOnly) {
  struct Case {
    const char* name;
    std::vector<const char*> types;
    std::vector<std::size_t> rows;
  };
  const Case cases[] = {
      {"empty list", {}, {}},
      {"positions in the full list", {"A", "0", "D", "0", "8"}, {2, 4}},
      {"only heartbeats and logons", {"0", "A", "A", "0"}, {}},
      {"test request stays", {"0", "1", "0"}, {1}},
      {"padded and longer types stay", {"00", "A ", "0A", "", "0"}, {0, 1, 2, 3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    std::vector<parser::FixMessage> messages(c.types.size());
    for (std::size_t i = 0; i < c.types.size(); ++i) messages[i].msg_type = c.types[i];
    GrowingVisibleRows kept;
    EXPECT_EQ(positions_of(kept.update(logstore::LogRows(std::move(messages)))), c.rows);
  }
}

TEST(GrowingVisibleRows, AfterEachChangeShowWhatTheWholeListGivesReadingOnlyWhatMayHaveChanged) {
  struct Step {
    const char* what;
    std::vector<std::string> now;  // the types after the change
    std::size_t settled;
    std::uint64_t epoch;
    std::size_t most_reads;  // what may have changed: the rows new or unsettled since the last update
  };
  const std::vector<Step> steps = {
      {"first update", {"A", "D", "0", "8", "0"}, 5, 0, 5},
      {"nothing changed", {"A", "D", "0", "8", "0"}, 5, 0, 0},
      {"appended, last one unsettled", {"A", "D", "0", "8", "0", "1", "0", "D"}, 7, 0, 3},
      {"the unsettled one taken back", {"A", "D", "0", "8", "0", "1", "0"}, 7, 0, 0},
      {"it came back as another type", {"A", "D", "0", "8", "0", "1", "0", "8", "0"}, 9, 0, 2},
      {"started again, shorter", {"D", "0", "A"}, 3, 1, 3},
      {"started again, the same length", {"0", "0", "D"}, 3, 2, 3},
      {"appended after the restart", {"0", "0", "D", "AA", "0 ", "A"}, 6, 2, 3},
  };
  auto source = std::make_shared<GrowingTypes>();
  const logstore::LogRows rows{std::shared_ptr<const logstore::RowSource>(source)};
  GrowingVisibleRows kept;
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    source->types = step.now;
    source->settled = step.settled;
    source->epoch = step.epoch;
    source->reads = 0;
    const ShownPositions shown = kept.update(rows);
    const std::size_t reads = source->reads;
    EXPECT_EQ(positions_of(shown), shown_of(step.now));
    EXPECT_LE(reads, step.most_reads);
  }
}

// A followed log's newest rows are often admin messages (a heartbeat every few seconds, a test
// request, a logon after a reconnect), and the last of them may still be being written. Heartbeats
// and logons among them are hidden as soon as they arrive, while unsettled, and stay hidden once
// settled; a test request stays; a row whose type changes as it is written is shown by its type now.
TEST(GrowingVisibleRows, AdminMessagesAmongTheNewestRowsAreFilteredAsTheyArriveAndSettle) {
  struct Step {
    const char* what;
    std::vector<std::string> now;  // the types after the change
    std::size_t settled;
    std::uint64_t epoch;
    std::vector<std::size_t> shown;
  };
  const std::vector<Step> steps = {
      {"a test request and a heartbeat the newest, unsettled", {"D", "0", "8", "1", "0"}, 3, 0, {0, 2, 3}},
      {"they settle; a logon and a heartbeat the newest", {"D", "0", "8", "1", "0", "A", "0"}, 5, 0, {0, 2, 3}},
      {"the newest, still being written, reads as an order", {"D", "0", "8", "1", "0", "A", "0", "D"}, 7, 0,
       {0, 2, 3, 7}},
      {"it completes as a heartbeat", {"D", "0", "8", "1", "0", "A", "0", "0"}, 7, 0, {0, 2, 3}},
      {"taken back, an order in its place", {"D", "0", "8", "1", "0", "A", "0", "D"}, 8, 0, {0, 2, 3, 7}},
      {"only admin messages arrive, none settled", {"D", "0", "8", "1", "0", "A", "0", "D", "0", "A", "1", "0"}, 8,
       0, {0, 2, 3, 7, 10}},
      {"all of them settle", {"D", "0", "8", "1", "0", "A", "0", "D", "0", "A", "1", "0"}, 12, 0, {0, 2, 3, 7, 10}},
      {"started again, a heartbeat the newest", {"8", "1", "0"}, 2, 1, {0, 1}},
  };
  auto source = std::make_shared<GrowingTypes>();
  const logstore::LogRows rows{std::shared_ptr<const logstore::RowSource>(source)};
  GrowingVisibleRows kept;
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    source->types = step.now;
    source->settled = step.settled;
    source->epoch = step.epoch;
    EXPECT_EQ(positions_of(kept.update(rows)), step.shown);
  }
}

TEST(GrowingVisibleRows, AnUpdateKeepsItsPositionsWhateverLaterUpdatesFind) {
  auto source = std::make_shared<GrowingTypes>();
  const logstore::LogRows rows{std::shared_ptr<const logstore::RowSource>(source)};
  GrowingVisibleRows kept;
  source->types = {"D", "0", "8", "D"};
  source->settled = 3;
  const ShownPositions before = kept.update(rows);
  const std::vector<std::size_t> before_positions = positions_of(before);
  ASSERT_EQ(before_positions, (std::vector<std::size_t>{0, 2, 3}));

  // Grown by many rows (the shared positions move in memory), then started again.
  for (int i = 0; i < 10'000; ++i) source->types.push_back(i % 3 == 0 ? "0" : "D");
  source->settled = source->types.size();
  const ShownPositions grown = kept.update(rows);
  EXPECT_EQ(positions_of(before), before_positions);
  source->types = {"0", "0"};
  source->settled = 2;
  source->epoch = 1;
  EXPECT_EQ(kept.update(rows).size(), 0u);
  EXPECT_EQ(positions_of(before), before_positions);
  EXPECT_EQ(grown.size(), 3u + 6'666u) << "the three from before and the new rows that are not heartbeats";
}

TEST(GrowingVisibleRows, AnotherListIsReadWhole) {
  auto first = std::make_shared<GrowingTypes>();
  first->types = {"D", "D", "D"};
  first->settled = 3;
  auto second = std::make_shared<GrowingTypes>();
  second->types = {"0", "D", "0", "D"};
  second->settled = 4;
  GrowingVisibleRows kept;
  EXPECT_EQ(positions_of(kept.update(logstore::LogRows(std::shared_ptr<const logstore::RowSource>(first)))),
            (std::vector<std::size_t>{0, 1, 2}));
  // The same epoch and more settled rows: nothing but the identity of the list tells them apart.
  EXPECT_EQ(positions_of(kept.update(logstore::LogRows(std::shared_ptr<const logstore::RowSource>(second)))),
            (std::vector<std::size_t>{1, 3}));
}

TEST(ShownPositions, LowerBoundFindsTheFirstRowAtOrAfterAPositionInEitherPart) {
  const ShownPositions shown{std::make_shared<const std::vector<std::size_t>>(std::vector<std::size_t>{1, 4, 6, 99}),
                             3, {9, 12}};
  struct Case {
    std::size_t position;
    std::size_t row;
  };
  // Row 3 of `settled` (99) lies past the count: it belongs to a later update, not to this one.
  const Case cases[] = {{0, 0}, {1, 0}, {2, 1}, {6, 2}, {7, 3}, {9, 3}, {10, 4}, {12, 4}, {13, 5}, {99, 5}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.position);
    EXPECT_EQ(shown.lower_bound(c.position), c.row);
  }
}

}  // namespace
}  // namespace tagwright::components::timeline
