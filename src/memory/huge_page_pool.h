#pragma once

// A pool that tables of many small nodes draw from: blocks are cut one after another from
// regions advised for huge pages (see huge_pages.h), never given back one by one, and all
// returned at once when the pool ends.
//
// Tens of thousands of nodes taken from the heap touch as many fresh 4 KiB pages as they
// fill, each a fault; from a region of huge pages, one fault serves 512 pages.

#include <cstddef>
#include <memory_resource>

namespace tagwright::memory {

class HugePagePool : public std::pmr::memory_resource {
 public:
  // The first region holds at least `expected_bytes`; later ones grow geometrically.
  explicit HugePagePool(std::size_t expected_bytes);

 private:
  // Each of the pool's regions, mapped on its own.
  class Regions : public std::pmr::memory_resource {
    void* do_allocate(std::size_t bytes, std::size_t alignment) override;
    void do_deallocate(void* data, std::size_t bytes, std::size_t alignment) override;
    bool do_is_equal(const std::pmr::memory_resource& other) const noexcept override { return this == &other; }
  };

  void* do_allocate(std::size_t bytes, std::size_t alignment) override { return pool_.allocate(bytes, alignment); }
  void do_deallocate(void*, std::size_t, std::size_t) override {}
  bool do_is_equal(const std::pmr::memory_resource& other) const noexcept override { return this == &other; }

  Regions regions_;
  std::pmr::monotonic_buffer_resource pool_;  // after regions_, which it returns its regions to
};

}  // namespace tagwright::memory
