#pragma once

// The small JSON file in the user's configuration directory that keeps the window's settings from
// one run to the next (saved_dictionary_choice.h names it). Each setting is a key of its own; a
// program reads the keys it knows and keeps the others as they are.

#include <filesystem>
#include <string>

#include <nlohmann/json.hpp>

namespace tagwright::app {

// The file's object; an empty one when it is missing, unreadable or not a JSON object.
nlohmann::json read_kept_settings(const std::filesystem::path& path);

// Sets `changes`' keys in the file, keeping its other keys, replacing the file whole (written
// beside it, then renamed) so that a crash never leaves half a file. The reason on failure, empty
// on success; a failed save leaves the file as it was and nothing beside it.
std::string write_kept_settings(const std::filesystem::path& path, const nlohmann::json& changes);

}  // namespace tagwright::app
