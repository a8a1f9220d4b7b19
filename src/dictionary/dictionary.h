#pragma once

// The fixed FIX vocabulary: field names of tags, names of message types and sides,
// and descriptions of coded values. One vocabulary serves every FIX version.
//
// Every lookup compares whole texts byte for byte: no trimming, no case folding,
// no conversion to a number ("035", "35 " and "+35" are not "35"). Every result is a
// view of a constant that lives for the whole program; keep it as long as you like.

#include <string_view>

namespace tagwright::dictionary {

// The field name of a tag ("35" -> "MsgType"); "Unknown" for a tag not listed.
std::string_view tag_name(std::string_view tag);

// The name of a MsgType value ("D" -> "NewOrderSingle"); "Unknown" when not listed.
std::string_view msg_type_name(std::string_view value);

// The upper-case text of a Side value ("1" -> "BUY"); empty when not listed.
std::string_view side_name(std::string_view value);

// The description of a field's value: msg_type_name for tag "35", side_name for tag
// "54", the value table of tags "39", "40", "59", "150", "21", "98" and "22"; empty
// for a value those tables do not list and for every other tag.
std::string_view value_description(std::string_view tag, std::string_view value);

}  // namespace tagwright::dictionary
