#pragma once

// The user's choice of dictionaries, kept across runs in a small JSON file in the user's
// configuration directory ($XDG_CONFIG_HOME/tagwright/dictionaries.json, else
// ~/.config/tagwright/dictionaries.json):
//
//   {"mode": "standard_and_files", "files": ["/home/ann/venue.xml"]}
//
// No file means the built-in vocabulary, as on a first run.

#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "dictionary/vocabulary.h"

namespace tagwright::app {

struct DictionaryChoice {
  dictionary::DictionaryMode mode = dictionary::DictionaryMode::built_in;
  // The user's own QuickFIX files, asked in this order; kept even while the mode does not use them.
  std::vector<std::string> files;
  // "Read log lines" (log_lines_mode.h), kept in the same file; written only when on.
  bool read_log_lines = false;

  friend bool operator==(const DictionaryChoice&, const DictionaryChoice&) = default;
};

// The file the choice is kept in; none when neither XDG_CONFIG_HOME nor HOME is set.
std::optional<std::filesystem::path> dictionary_choice_path();

// What a saved choice says. A missing file gives the default choice; an unreadable or malformed
// one (or a directory in its place) the default choice too, with `error` saying why.
struct SavedChoice {
  DictionaryChoice choice;
  std::string error;
};
SavedChoice read_dictionary_choice(const std::filesystem::path& path);

// Writes the choice, replacing the file whole (written beside it, then renamed), so a crash never
// leaves half a file; the file's other keys stay (kept_settings.h). The reason on failure, empty on success; a failed save leaves the file as it
// was and nothing beside it.
std::string write_dictionary_choice(const std::filesystem::path& path, const DictionaryChoice& choice);

// A yes-or-no setting kept in the same file under its own key, beside the choice. A file without
// the key, or one that cannot be read, reads as false; a reader that knows other keys only leaves
// this one alone, and writing the choice or another setting keeps the keys it does not set.
bool read_kept_flag(const std::filesystem::path& path, std::string_view key);
// The reason on failure, empty on success; written as write_dictionary_choice writes.
std::string write_kept_flag(const std::filesystem::path& path, std::string_view key, bool value);

// The choice the command line's --dictionary values make: "standard" alone the standard mode,
// any files (with or without "standard") the standard mode plus those files, in their order.
DictionaryChoice choice_from_arguments(const std::vector<std::string>& values);

// The names the file uses for the modes ("built_in", "standard", "standard_and_files").
std::string_view mode_key(dictionary::DictionaryMode mode);
std::optional<dictionary::DictionaryMode> mode_from_key(std::string_view key);

}  // namespace tagwright::app
