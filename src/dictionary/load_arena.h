#pragma once

// Memory for one dictionary load: the file's text, then the tree pugixml builds of it and the
// loader's own tables, cut one after another from a single region advised for huge pages
// (see memory/huge_pages.h).
//
// A 5 MB dictionary makes a tree of some 17 MB. Taken from the heap, each of its fresh 4 KiB
// pages costs a fault, and on a virtual machine those faults cost more than the parse; a
// region of huge pages takes one fault for 512 of them. Everything is given back at once
// when the arena ends, after the load has copied what it keeps into the dictionary.

#include <cstddef>
#include <memory_resource>

namespace tagwright::dictionary {

// Also a memory resource, for the loader's own tables that last no longer than the load.
class LoadArena : public std::pmr::memory_resource {
 public:
  // Room for `text_bytes` of text, and for a tree several times that size. While the arena
  // lives, pugixml's allocations on this thread come from it, and from the heap once it is
  // full; a pugixml document made on this thread, and any table drawing from the arena,
  // must end before the arena does. Throws std::bad_alloc when the system refuses the region.
  explicit LoadArena(std::size_t text_bytes);
  ~LoadArena();
  LoadArena(const LoadArena&) = delete;
  LoadArena& operator=(const LoadArena&) = delete;

  // `text_bytes` of writable memory, zeroed.
  char* text() const { return begin_; }

 private:
  static void* pugixml_allocate(std::size_t bytes);
  static void pugixml_deallocate(void* block);
  void* do_allocate(std::size_t bytes, std::size_t alignment) override;
  void do_deallocate(void* block, std::size_t bytes, std::size_t alignment) override;
  bool do_is_equal(const std::pmr::memory_resource& other) const noexcept override { return this == &other; }
  // Null when the arena is full.
  void* take(std::size_t bytes, std::size_t alignment);
  bool holds(const void* block) const;

  char* begin_;
  char* next_;  // where the next block is cut
  char* end_;
  std::size_t region_bytes_;
  LoadArena* outer_;  // the arena in use on this thread before this one
};

}  // namespace tagwright::dictionary
