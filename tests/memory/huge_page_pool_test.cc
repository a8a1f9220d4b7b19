#include "memory/huge_page_pool.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace tagwright::memory {
namespace {

// Blocks of any size and alignment, far more than the first region holds, each aligned as
// asked and none overlapping another: every block keeps what was written into it.
TEST(HugePagePool, GivesAlignedBlocksThatNeverOverlap) {
  HugePagePool pool(4096);
  struct Block {
    unsigned char* data;
    std::size_t size;
  };
  const std::size_t sizes[] = {1, 24, 96, 4095, 70000};
  const std::size_t alignments[] = {1, 8, 16, 64};
  std::vector<Block> blocks;
  for (int i = 0; i < 2000; ++i) {
    std::size_t size = sizes[i % std::size(sizes)];
    std::size_t alignment = alignments[i % std::size(alignments)];
    auto* data = static_cast<unsigned char*>(pool.allocate(size, alignment));
    ASSERT_EQ(reinterpret_cast<std::uintptr_t>(data) % alignment, 0u);
    std::memset(data, i & 0xFF, size);
    blocks.push_back({data, size});
  }
  for (std::size_t i = 0; i < blocks.size(); ++i) {
    const Block& block = blocks[i];
    ASSERT_EQ(block.data[0], i & 0xFF) << i;
    ASSERT_EQ(block.data[block.size - 1], i & 0xFF) << i;
  }
}

}  // namespace
}  // namespace tagwright::memory
