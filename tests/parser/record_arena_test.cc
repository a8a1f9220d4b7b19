#include "parser/record_arena.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstdint>
#include <cstring>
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

}  // namespace
}  // namespace tagwright::parser::detail
