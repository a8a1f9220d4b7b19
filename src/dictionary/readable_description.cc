/*
 * Turns an underscore-joined coded-value description into space-separated words, lowering every
 * letter after the first only when the text has no lower-case letter.
 */
#include "dictionary/readable_description.h"

#include <algorithm>

namespace tagwright::dictionary {

namespace {

bool is_lower(char c) { return c >= 'a' && c <= 'z'; }
bool is_upper(char c) { return c >= 'A' && c <= 'Z'; }

}  // namespace

std::string readable_description(std::string_view description) {
  bool lower_the_rest = std::none_of(description.begin(), description.end(), is_lower);
  bool space_pending = false;
  std::string readable;
  readable.reserve(description.size());
  for (char c : description) {
    // An underscore only marks a space as pending, so runs collapse and leading or trailing ones
    // vanish: "_NEW__ORDER_" gives "New order".
    if (c == '_') {
      space_pending = !readable.empty();
      continue;
    }
    if (space_pending) readable.push_back(' ');
    space_pending = false;
    if (is_upper(c) && lower_the_rest && !readable.empty()) c = static_cast<char>(c - 'A' + 'a');
    readable.push_back(c);
  }
  return readable;
}

}  // namespace tagwright::dictionary
