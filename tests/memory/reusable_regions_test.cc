#include "memory/reusable_regions.h"

#include <gtest/gtest.h>

#include <cstddef>
#include <cstring>
#include <thread>
#include <vector>

#include "memory/huge_pages.h"

namespace tagwright::memory {
namespace {

bool all_zero(const unsigned char* data, std::size_t size) {
  for (std::size_t i = 0; i < size; i += 4096) {
    if (data[i] != 0) return false;
  }
  return data[size - 1] == 0;
}

// A region given back is the next one handed out when it fits: for a request of its own
// size or down to half of it.
TEST(ReusableRegions, HandsOutTheRegionGivenBackWhenItFits) {
  const std::size_t size = 8 * HUGE_PAGE_SIZE;
  void* first = take_region(size);
  std::memset(first, 0x5A, size);
  give_back_region(first, size);
  void* again = take_region(size);
  EXPECT_EQ(again, first);
  give_back_region(again, size);
  void* half = take_region(size / 2);
  EXPECT_EQ(half, first);
  give_back_region(half, size);
}

// A request the kept region does not fit, larger or less than half its size, and any small
// region, get fresh zeroed memory: never the pattern a last user left.
TEST(ReusableRegions, GivesFreshMemoryWhereTheKeptRegionDoesNotFit) {
  const std::size_t size = 8 * HUGE_PAGE_SIZE;
  const std::size_t asked[] = {size + HUGE_PAGE_SIZE, 3 * HUGE_PAGE_SIZE, 64 << 10};
  for (std::size_t other : asked) {
    SCOPED_TRACE(other);
    auto* kept = static_cast<unsigned char*>(take_region(size));
    std::memset(kept, 0x5A, size);
    give_back_region(kept, size);
    auto* fresh = static_cast<unsigned char*>(take_region(other));
    EXPECT_TRUE(all_zero(fresh, mapped_size(other)));
    std::memset(fresh, 0x6B, mapped_size(other));
    give_back_region(fresh, other);
  }
  auto* small = static_cast<unsigned char*>(take_region(64 << 10));
  EXPECT_TRUE(all_zero(small, 64 << 10));
  give_back_region(small, 64 << 10);
}

// Once released, the kept region is the kernel's again: the next request gets fresh memory.
TEST(ReusableRegions, ARegionReleasedIsNotHandedOutAgain) {
  const std::size_t size = 4 * HUGE_PAGE_SIZE;
  auto* region = static_cast<unsigned char*>(take_region(size));
  std::memset(region, 0x5A, size);
  give_back_region(region, size);
  release_kept_region();
  auto* fresh = static_cast<unsigned char*>(take_region(size));
  EXPECT_TRUE(all_zero(fresh, size));
  give_back_region(fresh, size);
  release_kept_region();
}

// Threads taking and giving back regions at once never get the same region: each fills
// its own with its mark and finds only that mark there.
TEST(ReusableRegions, NeverHandsOneRegionToTwoThreads) {
  const std::size_t size = 2 * HUGE_PAGE_SIZE;
  std::vector<std::thread> threads;
  std::vector<int> failures(4, 0);
  for (int t = 0; t < 4; ++t) {
    threads.emplace_back([&, t] {
      for (int round = 0; round < 200; ++round) {
        auto* region = static_cast<unsigned char*>(take_region(size));
        const auto mark = static_cast<unsigned char>(t + 1);
        for (std::size_t i = 0; i < size; i += 4096) region[i] = mark;
        std::this_thread::yield();
        for (std::size_t i = 0; i < size; i += 4096) failures[t] += region[i] != mark ? 1 : 0;
        give_back_region(region, size);
      }
    });
  }
  for (auto& thread : threads) thread.join();
  for (int t = 0; t < 4; ++t) EXPECT_EQ(failures[t], 0) << t;
}

}  // namespace
}  // namespace tagwright::memory
