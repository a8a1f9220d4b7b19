/*
 * Builds page scripts around escaped template literals; the clipboard and batch scripts both call
 * js_template_literal.
 */
#include "ui/page_script.h"

namespace tagwright::ui {

std::string js_template_literal(std::string_view text) {
  std::string out;
  // Room for the two backticks plus about one escape per 16 bytes; texts with more escapes just
  // make the string grow.
  out.reserve(text.size() + text.size() / 16 + 2);
  out += '`';
  for (char c : text) {
    switch (c) {
      case '\\': out += "\\\\"; break;
      case '`': out += "\\`"; break;
      case '$': out += "\\$"; break;
      case '\r': out += "\\r"; break;
      default: out += c;
    }
  }
  out += '`';
  return out;
}

std::string clipboard_write_script(std::string_view text) {
  return "navigator.clipboard.writeText(" + js_template_literal(text) + ");";
}

std::string apply_batch_script(std::string_view batch_json) {
  return "tagwright.apply(" + js_template_literal(batch_json) + ");";
}

}  // namespace tagwright::ui
