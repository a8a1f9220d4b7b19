#pragma once

// The preferences in the window: Ctrl+, (or "Preferences…" in the right-click menu) opens them,
// Escape or Close closes them. A change of dictionaries takes effect at once: the log shown is
// named again, and the choice is kept in the user's config directory for the next run. A choice
// that cannot be made (a dictionary file that fails to load) leaves the dictionaries in use as
// they were and says why.

#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "app/redacted_tags.h"
#include "app/saved_dictionary_choice.h"
#include "dictionary/quickfix_xml.h"
#include "dictionary/vocabulary.h"

namespace tagwright::app {

struct AppState;

// Whether the view is open is a value of its own (AppState::preferences_open): the window's keys
// depend on it, and on nothing else here.
struct PreferencesState {
  // The dictionaries in use, as chosen.
  DictionaryChoice choice;
  // "Detect separators" (separator_reading.h): fields separated by another text than SOH are read
  // with it without asking.
  bool detect_separators = false;
  // Why the last change was refused; empty when it was not.
  std::string error;
  // Where the choice is kept; none: for this run only.
  std::optional<std::filesystem::path> file;
  // Where the indexes of opened log files are kept between runs (logstore/kept_index.h); none:
  // nowhere, every open reads its log whole.
  std::optional<std::filesystem::path> kept_index_folder;
  // The tags "Copy as FIX (redacted)" hides besides the secret ones, as typed (redacted_tags.h).
  RedactedTags redaction;
  // Counts the openings: each puts the focus into the view.
  std::uint64_t focus_request = 0;

  friend bool operator==(const PreferencesState&, const PreferencesState&) = default;
};

void open_preferences(const AppState& state);
void close_preferences(const AppState& state);
void choose_dictionary_mode(const AppState& state, dictionary::DictionaryMode mode);
// Adds files after the ones listed (a file listed already is not added twice); with them the mode
// becomes "standard plus my files".
void add_dictionary_files(const AppState& state, const std::vector<std::string>& paths);
void remove_dictionary_file(const AppState& state, std::size_t index);
// Makes `wanted` the choice and keeps it in the file; a failure to keep it is said in Preferences
// (the choice is used all the same).
void keep_choice(const AppState& state, DictionaryChoice wanted);

// The vocabulary a choice stands for, or the first file that failed to load and why. Files are
// read again each time, so an edited file is seen.
std::variant<const dictionary::Vocabulary*, dictionary::LoadError> vocabulary_for(const DictionaryChoice& choice);

// The dictionaries a window starts with: those the command line names (its --dictionary values)
// for this run, else the choice kept in `file`. A kept choice that cannot be used any more (a file
// gone, the kept file unreadable or malformed) gives the built-in vocabulary, and the preferences
// say why (and the notice line at start, use_app_state). A command-line file that fails to load is
// the error.
struct StartingDictionaries {
  const dictionary::Vocabulary* vocabulary = &dictionary::built_in_vocabulary();
  PreferencesState preferences;
};
std::variant<StartingDictionaries, dictionary::LoadError> starting_dictionaries(
    const std::vector<std::string>& arguments, std::optional<std::filesystem::path> file);

// What the preferences say about where the standard dictionaries come from.
std::string dictionaries_about();

}  // namespace tagwright::app
