/*
 * Translates the dictionary choice to and from its JSON settings file, and the --dictionary
 * arguments into a choice. Reading is strict: a wrong type for "mode" or "files" gives the default
 * choice with a reason naming the file. Writing hands write_kept_settings only the keys it owns.
 * The yes-or-no flags go through the same file under keys of their own.
 */
#include "app/saved_dictionary_choice.h"

#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <sstream>
#include <system_error>

#include <nlohmann/json.hpp>

#include "app/kept_settings.h"
#include "dictionary/choose_vocabulary.h"

namespace tagwright::app {

using dictionary::DictionaryMode;

std::string_view mode_key(DictionaryMode mode) {
  switch (mode) {
    case DictionaryMode::built_in: return "built_in";
    case DictionaryMode::standard: return "standard";
    case DictionaryMode::standard_and_files: return "standard_and_files";
  }
  // Reached only for a value outside the three listed enumerators, which then reads as the
  // built-in name.
  return "built_in";
}

std::optional<DictionaryMode> mode_from_key(std::string_view key) {
  // Inverts mode_key by trying each mode in turn; a mode missing from this list would read back
  // from the file as unknown.
  for (DictionaryMode mode : {DictionaryMode::built_in, DictionaryMode::standard, DictionaryMode::standard_and_files}) {
    if (mode_key(mode) == key) return mode;
  }
  return std::nullopt;
}

DictionaryChoice choice_from_arguments(const std::vector<std::string>& values) {
  DictionaryChoice choice;
  for (const std::string& value : values) {
    if (value == dictionary::STANDARD_CHOICE) {
      // Only built_in is raised: a "standard" that comes after a file keeps standard_and_files, so
      // {"a.xml", "standard"} gives standard_and_files with the files [a.xml].
      if (choice.mode == DictionaryMode::built_in) choice.mode = DictionaryMode::standard;
    } else {
      choice.mode = DictionaryMode::standard_and_files;
      choice.files.push_back(value);
    }
  }
  return choice;
}

std::optional<std::filesystem::path> dictionary_choice_path() {
  std::filesystem::path base;
  // A relative XDG_CONFIG_HOME is passed over, and HOME is used in its place.
  if (const char* config = std::getenv("XDG_CONFIG_HOME"); config != nullptr && config[0] == '/') {
    base = config;
  } else if (const char* home = std::getenv("HOME"); home != nullptr && home[0] != '\0') {
    base = std::filesystem::path(home) / ".config";
  } else {
    return std::nullopt;
  }
  return base / "tagwright" / "dictionaries.json";
}

SavedChoice read_dictionary_choice(const std::filesystem::path& path) {
  std::error_code ec;
  const std::filesystem::file_status status = std::filesystem::status(path, ec);
  // A failed status call leaves the status unknown, which also reads as not existing: the default
  // choice with no error.
  if (!std::filesystem::exists(status)) return {};
  const auto unreadable = [&](int error) {
    return SavedChoice{{}, path.string() + ": cannot be read: " + std::strerror(error)};
  };
  // A directory opens, and reads as if empty: it would be called malformed.
  if (std::filesystem::is_directory(status)) return unreadable(EISDIR);
  std::ifstream in(path, std::ios::binary);
  if (!in) return unreadable(errno);
  std::stringstream text;
  text << in.rdbuf();
  // Without exceptions, bad JSON yields a discarded value, which the next check turns into "not a
  // JSON object".
  const nlohmann::json json = nlohmann::json::parse(text.str(), nullptr, /*allow_exceptions=*/false);
  const auto malformed = [&](const std::string& why) { return SavedChoice{{}, path.string() + ": " + why}; };
  if (json.is_discarded() || !json.is_object()) return malformed("not a JSON object");
  SavedChoice saved;
  if (auto mode = json.find("mode"); mode != json.end()) {
    const auto chosen = mode->is_string() ? mode_from_key(mode->get<std::string>()) : std::nullopt;
    // A mode that is not a string, or not one of the three names, makes the whole file malformed
    // rather than falling back to built_in.
    if (!chosen) return malformed("unknown \"mode\"");
    saved.choice.mode = *chosen;
  }
  if (auto files = json.find("files"); files != json.end()) {
    if (!files->is_array()) return malformed("\"files\" is not a list");
    for (const auto& file : *files) {
      if (!file.is_string()) return malformed("\"files\" holds something other than a path");
      saved.choice.files.push_back(file.get<std::string>());
    }
  }
  // Unlike "mode" and "files", a read_log_lines that is not a boolean is passed over, leaving
  // false.
  if (auto lines = json.find("read_log_lines"); lines != json.end() && lines->is_boolean()) {
    saved.choice.read_log_lines = lines->get<bool>();
  }
  return saved;
}

std::string write_dictionary_choice(const std::filesystem::path& path, const DictionaryChoice& choice) {
  return write_kept_settings(path, {{"mode", mode_key(choice.mode)}, {"files", choice.files}, {"read_log_lines", choice.read_log_lines}});
}

bool read_kept_flag(const std::filesystem::path& path, std::string_view key) {
  const nlohmann::json json = read_kept_settings(path);
  const auto found = json.find(std::string(key));
  return found != json.end() && found->is_boolean() && found->get<bool>();
}

std::string write_kept_flag(const std::filesystem::path& path, std::string_view key, bool value) {
  return write_kept_settings(path, {{std::string(key), value}});
}

}  // namespace tagwright::app
