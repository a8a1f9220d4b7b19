#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "dictionary/vocabulary.h"
#include "ui/ui.h"

namespace tagwright::components::preferences {

// What the preferences show, and what their controls do. The functions are the same for the life
// of the view: props compare only what is shown.
struct PreferencesProps {
  dictionary::DictionaryMode mode = dictionary::DictionaryMode::built_in;
  // The user's own dictionary files, in the order they are asked.
  std::vector<std::string> files{};
  // Why the last change could not be made (a file that failed to load); empty when none.
  std::string error{};
  // Where the standard dictionaries' data comes from.
  std::string about{};
  // "Copy as FIX (redacted)": the tags it hides besides the secret ones, as typed, and why they
  // cannot be used (empty when they can).
  std::string redacted_tags{};
  std::string redacted_tags_error{};
  std::function<void(const std::string&)> type_redacted_tags{};
  // Each new value puts the focus into the view.
  std::uint64_t focus_request = 0;
  // "Detect separators" (section "Reading").
  bool detect_separators = false;

  std::function<void(dictionary::DictionaryMode)> set_mode{};
  // "Add file…": the desktop's file chooser, whose files are added after the others.
  std::function<void()> add_files{};
  std::function<void(std::size_t index)> remove_file{};
  std::function<void(bool on)> set_detect_separators{};
  // Escape and "Close".
  std::function<void()> close{};
  // The section "Reading": whether logs are read by lines, and the switch.
  bool read_log_lines = false;
  std::function<void(bool)> set_read_log_lines{};

  friend bool operator==(const PreferencesProps& a, const PreferencesProps& b) {
    return a.mode == b.mode && a.files == b.files && a.error == b.error && a.about == b.about &&
           a.focus_request == b.focus_request && a.redacted_tags == b.redacted_tags &&
           a.redacted_tags_error == b.redacted_tags_error && a.detect_separators == b.detect_separators &&
           a.read_log_lines == b.read_log_lines;
  }
};

// The preferences: which dictionaries name the fields (built-in, standard FIX by version, or
// standard plus the user's files), the files with "Add file…" and "Remove", how logs are read,
// what went wrong, the tags a redacted copy hides, and Close. Escape closes.
ui::Node render_preferences_view(const PreferencesProps& props);

inline constexpr ui::Component<PreferencesProps> preferences_view{
    "Tagwright::components::preferences::preferences_view", render_preferences_view};

}  // namespace tagwright::components::preferences
