#include "app/release_memory.h"

#include <memory>
#include <utility>

#if defined(__GLIBC__)
#include <malloc.h>
#endif

#include "memory/reusable_regions.h"
#include "ui/background.h"

namespace tagwright::app {

namespace {
// From this many messages a list is freed in the background; a short one is freed at once.
constexpr std::size_t LONG_LIST = 10'000;
}  // namespace

void release_rows(logstore::LogRows rows) {
  if (rows.size() < LONG_LIST || !rows.sole_owner()) return;
  auto held = std::make_shared<logstore::LogRows>(std::move(rows));
  ui::run_in_background([held = std::move(held)](ui::BackgroundJob&) mutable {
    held.reset();
    release_freed_memory();
  });
}

void release_freed_memory() {
#if defined(__GLIBC__)
  malloc_trim(0);
#endif
  memory::release_kept_region();
}

}  // namespace tagwright::app
