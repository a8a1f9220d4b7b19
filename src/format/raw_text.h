#pragma once

#include <string>
#include <string_view>

#include "parser/fix_message.h"

namespace tagwright::format {

// A message as plain text, the way the Raw Text view shows it and Copy copies it:
//
//   NewOrderSingle:
//     MsgType(35) >> D [NewOrderSingle]
//     ClOrdID(11) >> ABC
//     9999 >> x
//
// The first line is the label and ":". Then one line per field, every field in order:
// two spaces, the tag name with the tag in parentheses (the bare tag when the name is
// "Unknown"), " >> ", the value, and " [description]" when the value has one. Lines are
// joined by "\n", with none after the last.
std::string raw_text(const parser::FixMessage& message);

// raw_text(message) appended to `out`, for callers that write many messages.
void append_raw_text(std::string& out, const parser::FixMessage& message);

// The same layout, each text taken from the message or its dictionary (label, tag name, tag,
// value, description) written by `append_text(out, text)` instead of as it is, for a reader
// that must see some bytes written differently (a terminal).
template <typename AppendText>
void append_raw_text_as(std::string& out, const parser::FixMessage& message, AppendText&& append_text) {
  constexpr std::string_view UNKNOWN_TAG_NAME = "Unknown";
  append_text(out, message.label);
  out.push_back(':');
  for (const parser::FixField& field : message.fields) {
    out.append("\n  ");
    if (field.tag_name == UNKNOWN_TAG_NAME) {
      append_text(out, field.tag);
    } else {
      append_text(out, field.tag_name);
      out.push_back('(');
      append_text(out, field.tag);
      out.push_back(')');
    }
    out.append(" >> ");
    append_text(out, field.value);
    if (!field.value_description.empty()) {
      out.append(" [");
      append_text(out, field.value_description);
      out.push_back(']');
    }
  }
}

// The text the Raw Text view shows: raw_text with each value (and label, tag, name, description)
// longer than SHOWN_CHARACTERS characters cut there and followed by its note (shown_text.h).
std::string shown_raw_text(const parser::FixMessage& message);

}  // namespace tagwright::format
