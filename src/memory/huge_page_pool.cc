#include "memory/huge_page_pool.h"

#include "memory/huge_pages.h"

namespace tagwright::memory {

HugePagePool::HugePagePool(std::size_t expected_bytes) : pool_(mapped_size(expected_bytes), &regions_) {}

// Regions are aligned on whole pages, beyond any alignment a table asks for.
void* HugePagePool::Regions::do_allocate(std::size_t bytes, std::size_t) { return map_region(bytes); }

void HugePagePool::Regions::do_deallocate(void* data, std::size_t bytes, std::size_t) { unmap_region(data, bytes); }

}  // namespace tagwright::memory
