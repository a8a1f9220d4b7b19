/*
 * Turns a dictionary choice into the vocabulary in use, at start and whenever Preferences change
 * it, and keeps that choice in the preferences file. `starting_dictionaries` prefers dictionaries
 * named on the command line, else the saved choice, falling back to the built-in names with an
 * error text. The three change functions build the wanted choice and pass it to `apply`, which
 * loads its dictionaries first; only a successful load is kept by `keep_choice` and switched to by
 * `set_vocabulary`, so a failed load changes neither the choice nor the vocabulary.
 */
#include "app/preferences.h"

#include <algorithm>
#include <utility>

#include "app/app_state.h"
#include "app/separator_reading.h"
#include "app/vocabulary_switch.h"
#include "dictionary/choose_vocabulary.h"
#include "dictionary/standard_dictionary.h"

namespace tagwright::app {

using dictionary::DictionaryMode;

std::variant<const dictionary::Vocabulary*, dictionary::LoadError> vocabulary_for(const DictionaryChoice& choice) {
  if (choice.mode == DictionaryMode::built_in) return &dictionary::built_in_vocabulary();
  // Standard alone, or standard with an empty file list, both give the standard vocabulary; only a
  // non-empty file list reaches `choose_vocabulary` and can fail.
  if (choice.mode == DictionaryMode::standard || choice.files.empty()) {
    return &dictionary::make_vocabulary(DictionaryMode::standard);
  }
  return dictionary::choose_vocabulary(choice.files);
}

std::variant<StartingDictionaries, dictionary::LoadError> starting_dictionaries(
    const std::vector<std::string>& arguments, std::optional<std::filesystem::path> file) {
  StartingDictionaries start;
  start.preferences.file = std::move(file);
  // Redacted tags and separator detection come from the file whatever the command line names.
  if (start.preferences.file) start.preferences.redaction = read_redacted_tags(*start.preferences.file);
  if (start.preferences.file) start.preferences.detect_separators = kept_detect_separators(*start.preferences.file);
  if (!arguments.empty()) {
    auto chosen = dictionary::choose_vocabulary(arguments);
    // A command-line dictionary that fails to load ends the start with its error; the saved choice
    // is not tried instead.
    if (auto* error = std::get_if<dictionary::LoadError>(&chosen)) return std::move(*error);
    start.vocabulary = std::get<const dictionary::Vocabulary*>(chosen);
    start.preferences.choice = choice_from_arguments(arguments);
    // How logs are read is kept whatever dictionaries the command line names for this run.
    if (start.preferences.file) {
      start.preferences.choice.read_log_lines = read_dictionary_choice(*start.preferences.file).choice.read_log_lines;
    }
    return start;
  }
  // Neither arguments nor a preferences file: the default-built start is returned as it is.
  if (!start.preferences.file) return start;
  constexpr std::string_view BUILT_IN_USED = " \u2014 the built-in names are used.";
  SavedChoice saved = read_dictionary_choice(*start.preferences.file);
  auto kept = vocabulary_for(saved.choice);
  if (const auto* error = std::get_if<dictionary::LoadError>(&kept)) {
    start.preferences.error = dictionary::to_string(*error).append(BUILT_IN_USED);
    // The saved dictionaries failed: the vocabulary and choice stay default, but how logs are read
    // is still taken from the file.
    start.preferences.choice.read_log_lines = saved.choice.read_log_lines;
  } else {
    start.vocabulary = std::get<const dictionary::Vocabulary*>(kept);
    start.preferences.choice = std::move(saved.choice);
    // A file that could not be read or understood gave the default choice: the built-in names.
    if (!saved.error.empty()) start.preferences.error = saved.error.append(BUILT_IN_USED);
  }
  return start;
}

std::string dictionaries_about() { return std::string(dictionary::STANDARD_DATA_ABOUT); }

namespace {

// Makes `wanted` the choice when its dictionaries load: the log shown is named again and the
// choice kept. Otherwise the choice stays as it was, and the error says why.
void apply(const AppState& state, DictionaryChoice wanted) {
  // Loading comes before keeping, so a choice that cannot load is never written to the file.
  auto vocabulary = vocabulary_for(wanted);
  if (const auto* failed = std::get_if<dictionary::LoadError>(&vocabulary)) {
    state.preferences.update([&](PreferencesState& p) {
      p.error = dictionary::to_string(*failed) + " \u2014 the dictionaries in use stay as they were.";
    });
    return;
  }
  keep_choice(state, std::move(wanted));
  set_vocabulary(state, *std::get<const dictionary::Vocabulary*>(vocabulary));
}

}  // namespace

void open_preferences(const AppState& state) {
  state.preferences_open.set(true);
  // Raising the counter gives each open a new value, even while the window is already open.
  state.preferences.update([](PreferencesState& p) { ++p.focus_request; });
}

void close_preferences(const AppState& state) {
  // Closing a closed window keeps whatever error is shown.
  if (!state.preferences_open.peek()) return;
  state.preferences_open.set(false);
  // Cleared so that a reopened window does not show an earlier failure.
  state.preferences.update([](PreferencesState& p) { p.error.clear(); });
}

void choose_dictionary_mode(const AppState& state, DictionaryMode mode) {
  DictionaryChoice wanted = state.preferences.peek().choice;
  // The same mode returns before loading anything: nothing is written and the vocabulary stays.
  if (wanted.mode == mode) return;
  wanted.mode = mode;
  apply(state, std::move(wanted));
}

void add_dictionary_files(const AppState& state, const std::vector<std::string>& paths) {
  DictionaryChoice wanted = state.preferences.peek().choice;
  for (const std::string& path : paths) {
    // Paths already listed are skipped and the first order is kept: files [a] plus [b, a] give [a,
    // b]. The mode becomes standard_and_files even when nothing new was added.
    if (std::find(wanted.files.begin(), wanted.files.end(), path) == wanted.files.end()) wanted.files.push_back(path);
  }
  wanted.mode = DictionaryMode::standard_and_files;
  apply(state, std::move(wanted));
}

void remove_dictionary_file(const AppState& state, std::size_t index) {
  DictionaryChoice wanted = state.preferences.peek().choice;
  // An index past the end is ignored. Removing the last file keeps the mode, and `vocabulary_for`
  // then gives the standard vocabulary for the empty list.
  if (index >= wanted.files.size()) return;
  wanted.files.erase(wanted.files.begin() + static_cast<std::ptrdiff_t>(index));
  apply(state, std::move(wanted));
}

void keep_choice(const AppState& state, DictionaryChoice wanted) {
  std::string error;
  // Without a preferences file nothing is written and the error stays empty; the choice is used
  // all the same.
  if (const auto& file = state.preferences.peek().file) error = write_dictionary_choice(*file, wanted);
  if (!error.empty()) error = "The choice is used but could not be kept: " + error;
  // The choice is set even when writing failed, and a successful write clears any earlier error.
  state.preferences.update([&](PreferencesState& p) {
    p.choice = std::move(wanted);
    p.error = std::move(error);
  });
}

}  // namespace tagwright::app
