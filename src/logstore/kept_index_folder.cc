/*
 * Finds the folder for kept indexes under the user's cache directory, or gives none when no usable
 * base directory is set.
 */
#include "logstore/kept_index_folder.h"

#include <cstdlib>

namespace tagwright::logstore {

std::optional<std::filesystem::path> user_kept_index_folder() {
  std::filesystem::path base;
  // A relative XDG_CACHE_HOME is passed over here, and HOME is used instead.
  if (const char* cache = std::getenv("XDG_CACHE_HOME"); cache != nullptr && cache[0] == '/') {
    base = cache;
  } else if (const char* home = std::getenv("HOME"); home != nullptr && home[0] != '\0') {
    base = std::filesystem::path(home) / ".cache";
  } else {
    return std::nullopt;
  }
  return base / "tagwright" / "indexes";
}

}  // namespace tagwright::logstore
