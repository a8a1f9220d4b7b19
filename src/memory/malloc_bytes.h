#pragma once

// Bytes from malloc, freed with free. A buffer grown with realloc can be handed from one owner to
// another whole: realloc moves a large block by remapping its pages, never holding two copies.

#include <cstdlib>
#include <memory>

namespace tagwright::memory {

struct FreeBytes {
  void operator()(char* bytes) const noexcept { std::free(bytes); }
};
using MallocBytes = std::unique_ptr<char[], FreeBytes>;

}  // namespace tagwright::memory
