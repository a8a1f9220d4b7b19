#pragma once

// The tags whose values "Copy as FIX (redacted)" hides besides the secret ones
// (format::SECRET_TAGS): typed in Preferences as tag numbers separated by blanks or commas
// ("1128 58"), none by default, and kept beside the choice of dictionaries in its file under
// "redacted_tags". A program that does not know the key reads the file as before.

#include <filesystem>
#include <string>
#include <string_view>
#include <vector>

namespace tagwright::app {

struct AppState;

struct RedactedTags {
  // The tags in use, in the order typed, each once.
  std::vector<std::string> tags;
  // The text as typed (what the field shows), and why it cannot be used; empty when it can.
  std::string text;
  std::string error;

  friend bool operator==(const RedactedTags&, const RedactedTags&) = default;
};

// Reads typed text: each word a tag number (1 to 9 digits, no leading zero); the tags, each once.
// A word that is not one makes `error` name it ("'abc' is not a tag number") and leaves no tags.
RedactedTags parse_redacted_tags(std::string_view text);

// The kept tags, as the field shows them ("1128 58"): none when the file, or the key in it, is
// missing or is not a list of tag numbers.
RedactedTags read_redacted_tags(const std::filesystem::path& path);
// Keeps the tags in the file, every other key in it as it was. The reason on failure, else empty.
std::string write_redacted_tags(const std::filesystem::path& path, const std::vector<std::string>& tags);

// Typing in the field: text that reads as tags makes them the ones in use, kept for the next run;
// other text is shown with what is wrong, and the tags in use stay as they were.
void type_redacted_tags(const AppState& state, const std::string& text);

}  // namespace tagwright::app
