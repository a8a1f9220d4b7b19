#include "dictionary/load_arena.h"

#include <cstdint>
#include <cstdlib>
#include <functional>
#include <new>
#include <pugixml.hpp>

#include "memory/huge_pages.h"

namespace tagwright::dictionary {

namespace {

// pugixml's tree of a QuickFIX dictionary takes about 3.4 bytes per byte of text and the
// loader's tables well under one; room for more costs only address space, as pages never
// touched are never supplied.
constexpr std::size_t TREE_BYTES_PER_TEXT_BYTE = 6;
constexpr std::size_t LEAST_TREE_BYTES = std::size_t{1} << 20;
constexpr std::size_t ALIGNMENT = alignof(std::max_align_t);

std::size_t aligned(std::size_t bytes) { return (bytes + ALIGNMENT - 1) / ALIGNMENT * ALIGNMENT; }

thread_local LoadArena* in_use = nullptr;

}  // namespace

LoadArena::LoadArena(std::size_t text_bytes)
    : region_bytes_(memory::mapped_size(aligned(text_bytes) + LEAST_TREE_BYTES + TREE_BYTES_PER_TEXT_BYTE * text_bytes)),
      outer_(in_use) {
  begin_ = static_cast<char*>(memory::map_region(region_bytes_));
  next_ = begin_ + aligned(text_bytes);
  end_ = begin_ + region_bytes_;
  // Once for the process: the functions send allocations to the heap whenever no arena is
  // in use on the calling thread, as pugixml's own do.
  static const bool HOOKED = (pugi::set_memory_management_functions(pugixml_allocate, pugixml_deallocate), true);
  (void)HOOKED;
  in_use = this;
}

LoadArena::~LoadArena() {
  in_use = outer_;
  memory::unmap_region(begin_, region_bytes_);
}

bool LoadArena::holds(const void* block) const {
  return std::less_equal<const void*>()(begin_, block) && std::less<const void*>()(block, end_);
}

void* LoadArena::take(std::size_t bytes, std::size_t alignment) {
  auto at = reinterpret_cast<std::uintptr_t>(next_);
  std::size_t padding = (alignment - at % alignment) % alignment;
  if (static_cast<std::size_t>(end_ - next_) < padding + bytes) return nullptr;
  char* block = next_ + padding;
  next_ = block + bytes;
  return block;
}

void* LoadArena::pugixml_allocate(std::size_t bytes) {
  void* block = in_use == nullptr ? nullptr : in_use->take(bytes, ALIGNMENT);
  return block != nullptr ? block : std::malloc(bytes);
}

// Blocks of the arena go back with it.
void LoadArena::pugixml_deallocate(void* block) {
  for (LoadArena* arena = in_use; arena != nullptr; arena = arena->outer_) {
    if (arena->holds(block)) return;
  }
  std::free(block);
}

void* LoadArena::do_allocate(std::size_t bytes, std::size_t alignment) {
  void* block = take(bytes, alignment);
  return block != nullptr ? block : ::operator new(bytes, std::align_val_t{alignment});
}

void LoadArena::do_deallocate(void* block, std::size_t, std::size_t alignment) {
  if (!holds(block)) ::operator delete(block, std::align_val_t{alignment});
}

}  // namespace tagwright::dictionary
