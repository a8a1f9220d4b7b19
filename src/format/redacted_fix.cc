/*
 * Copies FIX text field by field and replaces the values of secret tags with "***". It counts how
 * many values were hidden.
 */
#include "format/redacted_fix.h"

#include <algorithm>

namespace tagwright::format {
namespace {

// The tag must equal an entry whole, so "55" does not match "554".
bool hidden(std::string_view tag, const std::vector<std::string>& more_tags) {
  return std::find(SECRET_TAGS.begin(), SECRET_TAGS.end(), tag) != SECRET_TAGS.end() ||
         std::find(more_tags.begin(), more_tags.end(), tag) != more_tags.end();
}

}  // namespace

RedactedFix redacted_fix(std::string_view text, std::string_view delimiter, const std::vector<std::string>& more_tags) {
  RedactedFix result;
  std::string& out = result.text;
  out.reserve(text.size());
  std::size_t at = 0;
  while (at < text.size()) {
    // An empty delimiter makes the whole text one field.
    std::size_t end = delimiter.empty() ? std::string_view::npos : text.find(delimiter, at);
    if (end == std::string_view::npos) end = text.size();
    const std::string_view field = text.substr(at, end - at);
    const std::size_t equals = field.find('=');
    // A field with no '=' is copied unchanged.
    if (equals != std::string_view::npos && hidden(field.substr(0, equals), more_tags)) {
      // The tag and '=' are kept and only the value is replaced. For "554=pw|55=X|" the result is
      // "554=***|55=X|" with hidden=1.
      out.append(field.substr(0, equals + 1)).append(HIDDEN_VALUE);
      ++result.hidden;
    } else {
      out.append(field);
    }
    // The last field may have no delimiter after it, and min keeps `next` within the text.
    const std::size_t next = std::min(text.size(), end + delimiter.size());
    out.append(text.substr(end, next - end));
    at = next;
  }
  return result;
}

}  // namespace tagwright::format
