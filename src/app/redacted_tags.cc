/*
 * Turns the redaction field's text into tag numbers and keeps them in the settings file.
 * parse_redacted_tags checks each word and drops repeats. read_redacted_tags joins the kept list
 * into text and parses it again, so a kept list is held to the same rules as typed text.
 * type_redacted_tags joins parsing, the preferences state and the write.
 */
#include "app/redacted_tags.h"

#include <algorithm>
#include <utility>

#include "app/app_state.h"
#include "app/kept_settings.h"

namespace tagwright::app {
namespace {

// The key the tags are kept under.
constexpr const char* KEY = "redacted_tags";

// Nine digits at most keep the value below a billion, and a leading zero is refused, so "058"
// cannot stand beside "58" as a second spelling of one tag; "0" alone is refused too.
bool is_tag_number(std::string_view word) {
  return !word.empty() && word.size() <= 9 && word.front() != '0' &&
         std::all_of(word.begin(), word.end(), [](char c) { return c >= '0' && c <= '9'; });
}

}  // namespace

RedactedTags parse_redacted_tags(std::string_view text) {
  RedactedTags result;
  result.text = std::string(text);
  constexpr std::string_view BETWEEN = " ,\t\n";
  std::size_t at = text.find_first_not_of(BETWEEN);
  while (at != std::string_view::npos) {
    // For the last word find_first_of gives npos, which min turns into the text's end: in "1128
    // 58", the word at 5 ends at 7 and reads "58".
    const std::size_t end = std::min(text.size(), text.find_first_of(BETWEEN, at));
    const std::string_view word = text.substr(at, end - at);
    if (!is_tag_number(word)) {
      result.tags.clear();
      result.error = "'" + std::string(word) + "' is not a tag number: type numbers such as 1128 58.";
      return result;
    }
    if (std::find(result.tags.begin(), result.tags.end(), word) == result.tags.end()) result.tags.emplace_back(word);
    at = text.find_first_not_of(BETWEEN, end);
  }
  return result;
}

RedactedTags read_redacted_tags(const std::filesystem::path& path) {
  const nlohmann::json settings = read_kept_settings(path);
  const auto kept = settings.find(KEY);
  if (kept == settings.end() || !kept->is_array()) return {};
  std::string text;
  for (const auto& tag : *kept) {
    // A single entry that is not a string makes the whole kept list count as none, not just that
    // entry.
    if (!tag.is_string()) return {};
    text.append(text.empty() ? "" : " ").append(tag.get<std::string>());
  }
  RedactedTags read = parse_redacted_tags(text);
  return read.error.empty() ? read : RedactedTags{};
}

std::string write_redacted_tags(const std::filesystem::path& path, const std::vector<std::string>& tags) {
  return write_kept_settings(path, {{KEY, tags}});
}

void type_redacted_tags(const AppState& state, const std::string& text) {
  RedactedTags typed = parse_redacted_tags(text);
  const PreferencesState& preferences = state.preferences.peek();
  if (!typed.error.empty()) {
    // The tags in use stay; the field shows what was typed and why it is not used.
    typed.tags = preferences.redaction.tags;
  } else if (typed.tags != preferences.redaction.tags && preferences.file) {
    if (std::string failed = write_redacted_tags(*preferences.file, typed.tags); !failed.empty()) {
      typed.error = "The tags are used but could not be kept: " + failed;
    }
  }
  state.preferences.update([&](PreferencesState& p) { p.redaction = std::move(typed); });
}

}  // namespace tagwright::app
