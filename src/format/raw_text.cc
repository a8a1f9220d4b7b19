#include "format/raw_text.h"

#include <string_view>

namespace tagwright::format {
namespace {

constexpr std::string_view UNKNOWN_TAG_NAME = "Unknown";

}  // namespace

void append_raw_text(std::string& out, const parser::FixMessage& message) {
  out.append(message.label);
  out.push_back(':');
  for (const parser::FixField& field : message.fields) {
    out.append("\n  ");
    if (field.tag_name == UNKNOWN_TAG_NAME) {
      out.append(field.tag);
    } else {
      out.append(field.tag_name);
      out.push_back('(');
      out.append(field.tag);
      out.push_back(')');
    }
    out.append(" >> ");
    out.append(field.value);
    if (!field.value_description.empty()) {
      out.append(" [");
      out.append(field.value_description);
      out.push_back(']');
    }
  }
}

std::string raw_text(const parser::FixMessage& message) {
  std::string out;
  append_raw_text(out, message);
  return out;
}

}  // namespace tagwright::format
