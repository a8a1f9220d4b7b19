/*
 * Writes a message in the Raw Text layout, either as it is or with every text cut to the shown
 * length and noted.
 */
#include "format/raw_text.h"

#include <string_view>

#include "format/shown_text.h"

namespace tagwright::format {

void append_raw_text(std::string& out, const parser::FixMessage& message) {
  // Appends each text unchanged.
  append_raw_text_as(out, message, [](std::string& to, std::string_view text) { to.append(text); });
}

std::string shown_raw_text(const parser::FixMessage& message) {
  std::string out;
  append_raw_text_as(out, message,
                     [](std::string& to, std::string_view text) { to.append(with_note(shown_text(text))); });
  return out;
}

std::string raw_text(const parser::FixMessage& message) {
  std::string out;
  append_raw_text(out, message);
  return out;
}

}  // namespace tagwright::format
