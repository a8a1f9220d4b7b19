/*
 * Answers the text-keyed lookups by turning the tag text into a number with tag_key_number, then
 * turning the id from text_ids.h into its text.
 */
#include "dictionary/dictionary.h"

#include "dictionary/text_ids.h"

namespace tagwright::dictionary {

std::string_view tag_name(std::string_view tag) { return text(tag_name_id(tag_key_number(tag))); }

std::string_view msg_type_name(std::string_view value) { return text(msg_type_name_id(value)); }

std::string_view side_name(std::string_view value) { return text(side_name_id(value)); }

std::string_view value_description(std::string_view tag, std::string_view value) {
  return text(value_description_id(tag_key_number(tag), value));
}

}  // namespace tagwright::dictionary
