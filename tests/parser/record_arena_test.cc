#include "parser/record_arena.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
#include <utility>
#include <vector>

namespace tagwright::parser::detail {
namespace {

// Blocks shrunk after use: the next block starts right after what was kept (aligned), and
// no block overlaps another, also where a reservation outgrows the region.
TEST(RecordArena, AShrunkBlockEndsWhereItWasCut) {
  RecordArena arena(1 << 16);
  std::byte* first = arena.allocate(1000);
  arena.shrink_last(first, 13);
  std::byte* second = arena.allocate(8);
  EXPECT_EQ(second, first + 16);

  struct Block {
    std::byte* data;
    std::size_t size;
  };
  std::vector<Block> blocks;
  for (int i = 0; i < 3000; ++i) {
    const std::size_t asked = 100 + static_cast<std::size_t>(i % 7) * 4000;
    const std::size_t kept = 1 + static_cast<std::size_t>(i % 13) * 9;
    std::byte* block = arena.allocate(asked);
    ASSERT_EQ(reinterpret_cast<std::uintptr_t>(block) % RecordArena::ALIGNMENT, 0u);
    arena.shrink_last(block, kept);
    std::memset(block, i & 0xFF, kept);
    blocks.push_back({block, kept});
  }
  for (std::size_t i = 0; i < blocks.size(); ++i) {
    ASSERT_EQ(static_cast<unsigned>(blocks[i].data[0]), i & 0xFF) << i;
    ASSERT_EQ(static_cast<unsigned>(blocks[i].data[blocks[i].size - 1]), i & 0xFF) << i;
  }
}

// Shares handed out from the stock, more than one stock's worth, keep the arena alive after
// its owner has returned the rest of the stock and gone, and the last one frees it (under
// the address sanitizer, a count off by one either way shows as a leak or a use after free).
TEST(RecordArena, SharesFromTheStockKeepTheArenaUntilTheLastGoes) {
  ArenaRef owner(new RecordArena(1 << 16));
  RecordArena* arena = owner.get();
  std::vector<std::pair<ArenaRef, std::byte*>> shares;
  for (int i = 0; i < 10'000; ++i) {
    std::byte* block = arena->allocate(16);
    std::memset(block, i & 0xFF, 16);
    shares.emplace_back(arena->share(), block);
  }
  arena->return_stock();
  owner = ArenaRef();
  for (std::size_t i = 0; i < shares.size(); i += 2) shares[i].first = ArenaRef();
  for (std::size_t i = 1; i < shares.size(); i += 2) {
    ASSERT_EQ(static_cast<unsigned>(shares[i].second[15]), i & 0xFF) << i;
  }
  shares.clear();
}

}  // namespace
}  // namespace tagwright::parser::detail
