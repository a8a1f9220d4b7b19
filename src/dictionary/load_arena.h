#pragma once

// Memory for one dictionary load: the file's text, then the tree pugixml builds of it, cut
// one after another from a single region advised for huge pages (see memory/huge_pages.h).
//
// A 5 MB dictionary makes a tree of some 17 MB. Taken from the heap, each of its fresh 4 KiB
// pages costs a fault, and on a virtual machine those faults cost more than the parse; a
// region of huge pages takes one fault for 512 of them. Everything is given back at once
// when the arena ends, after the load has copied what it keeps into the dictionary.

#include <cstddef>

namespace tagwright::dictionary {

class LoadArena {
 public:
  // Room for `text_bytes` of text, and for a tree several times that size. While the arena
  // lives, pugixml's allocations on this thread come from it, and from the heap once it is
  // full; a pugixml document made on this thread must end before the arena does.
  // Throws std::bad_alloc when the system refuses the region.
  explicit LoadArena(std::size_t text_bytes);
  ~LoadArena();
  LoadArena(const LoadArena&) = delete;
  LoadArena& operator=(const LoadArena&) = delete;

  // `text_bytes` of writable memory, zeroed.
  char* text() const { return begin_; }

 private:
  static void* allocate(std::size_t bytes);
  static void deallocate(void* block);
  bool holds(const void* block) const;

  char* begin_;
  char* next_;  // the tree's next allocation
  char* end_;
  std::size_t region_bytes_;
  LoadArena* outer_;  // the arena in use on this thread before this one
};

}  // namespace tagwright::dictionary
