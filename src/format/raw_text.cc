#include "format/raw_text.h"

#include <string_view>

#include "format/shown_text.h"

namespace tagwright::format {
namespace {

constexpr std::string_view UNKNOWN_TAG_NAME = "Unknown";

// The lines of raw_text, each text that comes from the message (label, tags, names, values,
// descriptions) written by `append_text(out, text)`.
template <class AppendText>
void append_lines(std::string& out, const parser::FixMessage& message, AppendText append_text) {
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

}  // namespace

void append_raw_text(std::string& out, const parser::FixMessage& message) {
  append_lines(out, message, [](std::string& text, std::string_view part) { text.append(part); });
}

std::string shown_raw_text(const parser::FixMessage& message) {
  std::string out;
  append_lines(out, message,
               [](std::string& text, std::string_view part) { text.append(with_note(shown_text(part))); });
  return out;
}

std::string raw_text(const parser::FixMessage& message) {
  std::string out;
  append_raw_text(out, message);
  return out;
}

}  // namespace tagwright::format
