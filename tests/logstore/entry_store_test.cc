#include "logstore/entry_store.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

namespace tagwright::logstore {
namespace {

constexpr std::uint64_t GiB = std::uint64_t{1} << 30;
constexpr std::uint64_t TiB = std::uint64_t{1} << 40;

MessageSpan span_at(std::uint64_t start, std::uint64_t size, std::string_view type = "D",
                    std::uint8_t flags = MessageSpan::CHECKSUM_ENDED) {
  MessageSpan span;
  span.start = start;
  span.size = size;
  span.flags = flags;
  span.type_size = static_cast<std::uint8_t>(type.size());
  std::copy(type.begin(), type.end(), span.type.begin());
  return span;
}

// Every part of a span comes back from its entry as it went in, wherever in a block's reach its
// text starts, whatever its flags and type; only a size of 4 GiB or more is left to the store.
TEST(Entry, HoldsEverySpanWithinItsBlocksReach) {
  struct Case {
    const char* name;
    std::uint64_t base;
    MessageSpan span;
    std::uint64_t size_kept;
  };
  MessageSpan not_held = span_at(7 * TiB, 12, "", MessageSpan::WHOLE_LOG | MessageSpan::IN_PLACE);
  not_held.type_size = MessageSpan::TYPE_NOT_HELD;
  const Case cases[] = {
      {"the block's first text", 5000, span_at(5000, 220), 220},
      {"just past the base", 5000, span_at(5001, 1, "0", 0), 1},
      {"past 4 GiB from the base", 0, span_at(4 * GiB + 3, 300, "8"), 300},
      {"the farthest the block reaches", 3, span_at(3 + Entry::MAX_DELTA, 17, "AE"), 17},
      {"far into a log of terabytes", 9 * TiB, span_at(10 * TiB - 1, 99, "UCR", 7), 99},
      {"the longest type held", 0, span_at(64, 40, "ABCDE"), 40},
      {"a type not held, all flags", 7 * TiB, not_held, 12},
      {"the longest size an entry holds", 0, span_at(1, Entry::LONG_SIZE - 1), Entry::LONG_SIZE - 1},
      {"a size past it", 0, span_at(1, 5 * GiB), Entry::LONG_SIZE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ASSERT_TRUE(fits_block(c.base, c.span.start));
    const MessageSpan back = unpack_entry(pack_entry(c.span, c.base), c.base);
    EXPECT_EQ(back.start, c.span.start);
    EXPECT_EQ(back.size, c.size_kept);
    EXPECT_EQ(back.flags, c.span.flags);
    EXPECT_EQ(back.type_size, c.span.type_size);
    EXPECT_EQ(held_msg_type(back), held_msg_type(c.span));
  }
  EXPECT_FALSE(fits_block(3, 3 + Entry::MAX_DELTA + 1));
  EXPECT_FALSE(fits_block(3, 2));
}

// Texts spread over terabytes: a text beyond a block's reach from its base starts a new block, and
// every row reads back from the store where its text starts, with its size, long or not.
TEST(EntryBlocks, StartsABlockWhereTheNextTextIsOutOfReach) {
  struct Row {
    std::uint64_t start;
    std::uint64_t size;
  };
  const Row rows[] = {
      {100, 50},
      {100 + Entry::MAX_DELTA, 60},      // the farthest the first block reaches
      {100 + Entry::MAX_DELTA + 1, 70},  // one byte past it: a second block
      {3 * TiB, 5 * GiB},                // past that one's reach too, and longer than an entry holds
      {3 * TiB + 5 * GiB + 2, 80},
  };
  EntryBlocks blocks;
  for (const Row& row : rows) blocks.push({span_at(row.start, row.size), std::nullopt});
  ASSERT_EQ(blocks.blocks.size(), 3u);
  EXPECT_EQ(blocks.blocks[0].count, 2u);
  EXPECT_EQ(blocks.blocks[1].count, 1u);
  EXPECT_EQ(blocks.blocks[2].count, 2u);

  EntryStore store;
  store.commit(std::move(blocks));
  ASSERT_EQ(store.snapshot().rows, std::size(rows));
  for (std::size_t i = 0; i < std::size(rows); ++i) {
    SCOPED_TRACE("row " + std::to_string(i));
    const MessageSpan span = store.entry(i);
    EXPECT_EQ(span.start, rows[i].start);
    EXPECT_EQ(span.size, rows[i].size);
    EXPECT_EQ(held_msg_type(span), "D");
  }
}

// Full blocks handed to readers while the last one fills: the long sizes of their texts go with
// them, those of the last block stay with it until it is handed over too.
TEST(EntryBlocks, LongSizesGoWithTheirBlocks) {
  EntryBlocks blocks;
  std::vector<std::uint64_t> sizes;
  for (std::size_t i = 0; i < BLOCK_ENTRIES + 3; ++i) {
    const bool long_text = i == 1 || i == BLOCK_ENTRIES + 1;
    sizes.push_back(long_text ? 4 * GiB + i : 200);
  }
  std::uint64_t start = 0;
  for (std::uint64_t size : sizes) {
    blocks.push({span_at(start, size), std::nullopt});
    start += size + 10;
  }
  EntryStore store;
  store.commit_full_blocks(blocks);
  ASSERT_EQ(store.settled_rows(), BLOCK_ENTRIES);
  EXPECT_EQ(store.entry(1).size, sizes[1]);
  store.commit(std::move(blocks));
  ASSERT_EQ(store.settled_rows(), sizes.size());
  for (std::size_t i = 0; i < sizes.size(); ++i) ASSERT_EQ(store.entry(i).size, sizes[i]) << "row " << i;
}

}  // namespace
}  // namespace tagwright::logstore
