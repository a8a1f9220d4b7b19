#include "memory/reusable_regions.h"

#include <sys/mman.h>

#include <mutex>
#include <utility>

#include "memory/huge_pages.h"

namespace tagwright::memory {
namespace {

struct KeptRegion {
  void* data = nullptr;
  std::size_t size = 0;  // mapped size
};

std::mutex kept_mutex;
KeptRegion kept;  // guarded by kept_mutex

// Keeps `region` (or nothing) in place of the region kept so far, which goes to the kernel.
void keep(KeptRegion region) noexcept {
  KeptRegion previous;
  {
    std::lock_guard lock(kept_mutex);
    previous = std::exchange(kept, region);
  }
  if (previous.data != nullptr) unmap_region(previous.data, previous.size);
}

}  // namespace

void* take_region(std::size_t bytes) {
  const std::size_t size = mapped_size(bytes);
  {
    std::lock_guard lock(kept_mutex);
    if (kept.data != nullptr && kept.size >= size && kept.size / 2 <= size) {
      return std::exchange(kept, {}).data;
    }
  }
  return map_region(bytes);
}

void give_back_region(void* data, std::size_t bytes) noexcept {
  const std::size_t size = mapped_size(bytes);
  if (size < HUGE_PAGE_SIZE || size > MAX_KEPT_REGION) {
    unmap_region(data, size);
    return;
  }
  // The kernel may take the pages back while they are kept; written again before it does,
  // they are simply in use again.
  madvise(data, size, MADV_FREE);
  keep({data, size});
}

void release_kept_region() noexcept { keep({}); }

}  // namespace tagwright::memory
