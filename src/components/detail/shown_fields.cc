/*
 * Picks the rows of the field table: is_common_field_tag searches COMMON_FIELD_TAGS linearly, and
 * shown_fields walks the fields once, keeping their positions rather than copies.
 */
#include "components/detail/shown_fields.h"

#include <algorithm>

namespace tagwright::components::detail {

bool is_common_field_tag(std::string_view tag) {
  return std::find(COMMON_FIELD_TAGS.begin(), COMMON_FIELD_TAGS.end(), tag) != COMMON_FIELD_TAGS.end();
}

std::vector<std::size_t> shown_fields(const parser::FieldList& fields, bool skip_common_fields) {
  std::vector<std::size_t> shown;
  // The full size is the most the result can hold, which is reached when nothing is skipped.
  shown.reserve(fields.size());
  for (std::size_t i = 0; i < fields.size(); ++i) {
    // With skipping off, the tag is not looked up at all.
    if (skip_common_fields && is_common_field_tag(fields[i].tag)) continue;
    shown.push_back(i);
  }
  return shown;
}

}  // namespace tagwright::components::detail
