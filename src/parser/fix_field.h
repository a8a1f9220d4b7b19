#pragma once

#include <string_view>

namespace tagwright::parser {

// One tag=value pair of a parsed message, as a set of views.
//
// `tag` and `value` are the texts before and after the field's first "=", exactly as
// written; they view the text of the FixMessage the field was read from and are valid
// as long as that message lives (and is not assigned to). `tag_name` is the
// dictionary's name of the tag ("Unknown" when not listed) and `value_description` its
// description of the value (empty when none); both view constants that live for the
// whole program.
struct FixField {
  std::string_view tag;
  std::string_view value;
  std::string_view tag_name;
  std::string_view value_description;

  // Member-wise, by content.
  friend bool operator==(const FixField&, const FixField&) = default;
};

}  // namespace tagwright::parser
