#include "memory/huge_pages.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <cstring>
#include <vector>

namespace tagwright::memory {
namespace {

// The kernel gives huge pages only to 2 MiB-aligned stretches: a large region must start
// on one and cover whole huge pages; a small one takes whole small pages. All of it is
// zeroed and writable.
TEST(MapRegion, GivesLargeRegionsWholeAlignedHugePages) {
  struct Case {
    std::size_t asked;
    std::size_t mapped;
  };
  const std::size_t page = 4096;
  const Case cases[] = {
      {1, page},
      {64 << 10, 64 << 10},
      {HUGE_PAGE_SIZE - 1, HUGE_PAGE_SIZE},
      {HUGE_PAGE_SIZE, HUGE_PAGE_SIZE},
      {HUGE_PAGE_SIZE + 1, 2 * HUGE_PAGE_SIZE},
      {5 * HUGE_PAGE_SIZE + 100, 6 * HUGE_PAGE_SIZE},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.asked);
    EXPECT_EQ(mapped_size(c.asked), c.mapped);
    auto* region = static_cast<unsigned char*>(map_region(c.asked));
    if (c.mapped >= HUGE_PAGE_SIZE) {
      EXPECT_EQ(reinterpret_cast<std::uintptr_t>(region) % HUGE_PAGE_SIZE, 0u);
    }
    for (std::size_t i = 0; i < c.mapped; i += page) ASSERT_EQ(region[i], 0);
    EXPECT_EQ(region[c.mapped - 1], 0);
    std::memset(region, 0xAB, c.mapped);
    EXPECT_EQ(region[c.mapped - 1], 0xAB);
    unmap_region(region, c.asked);
  }
}

// Advice on memory someone else allocated leaves its content as it was, whatever its
// alignment and size.
TEST(AdviseHugePages, LeavesTheContentAsItWas) {
  std::vector<unsigned char> buffer(3 * HUGE_PAGE_SIZE + 12345);
  for (std::size_t i = 0; i < buffer.size(); ++i) buffer[i] = static_cast<unsigned char>(i * 7);
  for (std::size_t offset : {std::size_t{0}, std::size_t{1}, std::size_t{4097}}) {
    advise_huge_pages(buffer.data() + offset, buffer.size() - offset);
  }
  advise_huge_pages(buffer.data(), 10);
  for (std::size_t i = 0; i < buffer.size(); ++i) ASSERT_EQ(buffer[i], static_cast<unsigned char>(i * 7));
}

}  // namespace
}  // namespace tagwright::memory
