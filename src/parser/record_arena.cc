#include "parser/record_arena.h"

#include <algorithm>
#include <utility>

#include "memory/huge_pages.h"
#include "memory/reusable_regions.h"

namespace tagwright::parser::detail {
namespace {

using memory::give_back_region;
using memory::mapped_size;
using memory::take_region;

// A parse of a few messages (the sample, a pasted line) takes one small region.
constexpr std::size_t MINIMUM_REGION = std::size_t{64} << 10;

// Shares are counted this many at a time: a parse of millions of records pays one atomic
// count per this many, not one each.
constexpr std::size_t SHARES_PER_STOCK = 4096;

}  // namespace

RecordArena::RecordArena(std::size_t expected_bytes) : next_region_size_(std::max(expected_bytes, MINIMUM_REGION)) {}

RecordArena::~RecordArena() {
  for (const Region& region : regions_) give_back_region(region.data, region.size);
}

std::byte* RecordArena::allocate(std::size_t bytes) {
  bytes = (bytes + ALIGNMENT - 1) / ALIGNMENT * ALIGNMENT;
  if (static_cast<std::size_t>(end_ - next_) < bytes) add_region(bytes);
  std::byte* block = next_;
  next_ += bytes;
  return block;
}

ArenaRef RecordArena::share() {
  if (stock_ == 0) {
    references_.fetch_add(SHARES_PER_STOCK, std::memory_order_relaxed);
    stock_ = SHARES_PER_STOCK;
  }
  --stock_;
  return ArenaRef(this, ArenaRef::Counted{});
}

void RecordArena::return_stock() noexcept {
  references_.fetch_sub(std::exchange(stock_, 0), std::memory_order_acq_rel);
}

void RecordArena::shrink_last(std::byte* block, std::size_t bytes) {
  next_ = block + (bytes + ALIGNMENT - 1) / ALIGNMENT * ALIGNMENT;
}

// The rest of the current region is left unused: it is at most one block, and pages
// never touched cost nothing.
void RecordArena::add_region(std::size_t at_least) {
  std::size_t size = mapped_size(std::max(next_region_size_, at_least));
  regions_.reserve(regions_.size() + 1);
  auto* data = static_cast<std::byte*>(take_region(size));
  regions_.push_back({data, size});
  next_ = data;
  end_ = data + size;
  next_region_size_ = size * 2;
}

}  // namespace tagwright::parser::detail
