#pragma once

// Memory asked of the kernel in large pieces, advised for 2 MiB pages.
//
// On these machines the first touch of each fresh 4 KiB page costs more than the parse
// does with it; a transparent huge page takes one fault for 512 of them. The kernel
// gives huge pages only to memory advised for them (the usual "madvise" setting), and
// only to 2 MiB-aligned stretches of it.

#include <cstddef>

namespace tagwright::memory {

inline constexpr std::size_t HUGE_PAGE_SIZE = std::size_t{2} << 20;

// `bytes` (> 0) of fresh zeroed memory, mapped_size(bytes) of it usable: whole pages,
// or from HUGE_PAGE_SIZE up whole huge pages, aligned on one and advised for them.
// Throws std::bad_alloc when the system refuses. Give back with unmap_region, with
// `bytes` or the mapped size.
void* map_region(std::size_t bytes);
std::size_t mapped_size(std::size_t bytes);
void unmap_region(void* data, std::size_t bytes) noexcept;

// Advises the huge pages that lie wholly inside [data, data + bytes), memory that
// someone else allocated (a large vector's buffer): advice only, it changes no content.
void advise_huge_pages(void* data, std::size_t bytes) noexcept;

}  // namespace tagwright::memory
