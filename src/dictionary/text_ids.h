#pragma once

// Dictionary lookups that answer with a 16-bit id instead of a text. A parsed field
// keeps its tag name and value description as two such ids (four bytes) rather
// than two views (thirty-two bytes); `text` turns an id back into the constant.

#include <cstddef>
#include <cstdint>
#include <string_view>

namespace tagwright::dictionary {

using TextId = std::uint16_t;

// The empty text: no description, no side.
inline constexpr TextId EMPTY_TEXT_ID = 0;
// "Unknown": the fallback of tag names and message type names.
inline constexpr TextId UNKNOWN_TEXT_ID = 1;

// The constant text an id stands for. Ids come only from the lookups below; the
// text lives for the whole program.
std::string_view text(TextId id);

// How many ids the lookups below use: every id they give is below it. A richer
// vocabulary numbers its own texts from here, so that its ids below it mean the same.
std::size_t built_in_text_count();

// A tag written the way dictionary keys are written (one to three decimal digits,
// no sign, no blanks, no leading zero) as its number; NOT_A_TAG_KEY for any other
// text. Every key of every table has this form, so any other text matches no key.
inline constexpr int NOT_A_TAG_KEY = -1;
int tag_key_number(std::string_view tag);

// The same answers as tag_name, msg_type_name, side_name and value_description,
// as ids. The tag arguments are what tag_key_number gave for the tag text.
TextId tag_name_id(int tag_key);
TextId msg_type_name_id(std::string_view value);
TextId side_name_id(std::string_view value);
TextId value_description_id(int tag_key, std::string_view value);

// A field's tag key, tag name and value description in one call, for readers of every
// field of a log: what tag_key_number, tag_name_id and value_description_id answer.
struct FieldIds {
  int tag_key;
  TextId tag_name;
  TextId value_description;
};
FieldIds field_ids(std::string_view tag, std::string_view value);

}  // namespace tagwright::dictionary
