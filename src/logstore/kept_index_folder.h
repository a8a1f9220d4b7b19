#pragma once

// Where the window keeps the indexes of the logs it opened (see LogIndexOptions::kept_index_folder):
// a folder of the user's cache, which may be deleted at any time to free its room. It lies in the
// program's folder of the cache, beside what the web view keeps there.

#include <filesystem>
#include <optional>

namespace tagwright::logstore {

// $XDG_CACHE_HOME/tagwright/indexes when that is an absolute path, else
// $HOME/.cache/tagwright/indexes; none when neither is set.
std::optional<std::filesystem::path> user_kept_index_folder();

}  // namespace tagwright::logstore
