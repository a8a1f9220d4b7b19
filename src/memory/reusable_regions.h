#pragma once

// Large regions handed back for the next one who asks, instead of to the kernel.
//
// A region of huge pages given back to the kernel and asked for again costs a fault and
// the zeroing of every page the next user touches: for the records of a 100 MB log,
// about a tenth of the time their parse takes. Pressing "Process" again, or reading the
// next log, asks for about what the last parse gave back, so the one region given back
// last is kept and handed out again when it fits. Kept, its pages are marked free for the
// kernel to take back if memory runs short (MADV_FREE); until it does, reusing them costs
// nothing.
//
// Regions come from map_region (see huge_pages.h). A region taken from here is not
// zeroed: it holds whatever its last user left.

#include <cstddef>

namespace tagwright::memory {

// At least `bytes` (> 0) of memory, mapped_size(bytes) of it usable, as map_region gives:
// the region kept when it is large enough and at most twice that size, else a fresh one.
// Give it back with give_back_region, with the same `bytes`. Throws std::bad_alloc when
// the system refuses. Safe to call from any thread.
void* take_region(std::size_t bytes);

// Ends the use of a region from take_region. A region of huge pages up to
// MAX_KEPT_REGION is kept for the next take_region in place of any kept before; any other
// goes back to the kernel.
void give_back_region(void* data, std::size_t bytes) noexcept;

inline constexpr std::size_t MAX_KEPT_REGION = std::size_t{1} << 30;

// Gives the kept region back to the kernel, as malloc_trim does for the heap: for a program
// that wants its memory back now rather than when the kernel runs short.
void release_kept_region() noexcept;

}  // namespace tagwright::memory
