#include "components/common/visible_text.h"

#include <cstddef>
#include <cstdio>

namespace tagwright::components::common {

namespace {

// The length of the character at `i` that becomes a mark, or 0. NUL is one byte; the page would
// drop it and join the text around it. Every format character lies in U+2000..U+20FF or is U+FEFF,
// so each is three bytes in UTF-8, led by E2 or EF. A lead byte never continues another character,
// so matching the three bytes finds exactly the well-formed characters, whatever invalid bytes
// surround them.
std::size_t marked_character_at(std::string_view text, std::size_t i, char32_t& code_point) {
  if (text[i] == '\0') {
    code_point = 0;
    return 1;
  }
  if (i + 3 > text.size()) return 0;
  const auto b0 = static_cast<unsigned char>(text[i]);
  const auto b1 = static_cast<unsigned char>(text[i + 1]);
  const auto b2 = static_cast<unsigned char>(text[i + 2]);
  if ((b0 != 0xE2 && b0 != 0xEF) || (b1 & 0xC0) != 0x80 || (b2 & 0xC0) != 0x80) return 0;
  code_point = (char32_t{b0} & 0x0F) << 12 | (char32_t{b1} & 0x3F) << 6 | (char32_t{b2} & 0x3F);
  return is_invisible_format_character(code_point) ? 3 : 0;
}

// Most texts hold none: they are shown as they are, without being cut into runs.
bool holds_marked_character(std::string_view text) {
  char32_t code_point = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (marked_character_at(text, i, code_point) != 0) return true;
  }
  return false;
}

std::string mark_text(char32_t code_point) {
  char buffer[8];
  std::snprintf(buffer, sizeof buffer, "U+%04X", static_cast<unsigned>(code_point));
  return buffer;
}

}  // namespace

bool is_invisible_format_character(char32_t c) {
  return (c >= 0x200B && c <= 0x200F) || (c >= 0x202A && c <= 0x202E) || (c >= 0x2066 && c <= 0x2069) ||
         c == 0xFEFF;
}

std::vector<TextRun> visible_runs(std::string_view text) {
  std::vector<TextRun> runs;
  std::size_t plain_from = 0;
  for (std::size_t i = 0; i < text.size();) {
    char32_t code_point = 0;
    const std::size_t length = marked_character_at(text, i, code_point);
    if (length == 0) {
      ++i;
      continue;
    }
    if (i > plain_from) runs.push_back({std::string(text.substr(plain_from, i - plain_from)), false});
    runs.push_back({mark_text(code_point), true});
    i += length;
    plain_from = i;
  }
  if (plain_from < text.size()) runs.push_back({std::string(text.substr(plain_from)), false});
  return runs;
}

ui::Node visible_text_node(std::string_view text) {
  if (!holds_marked_character(text)) return ui::text(std::string(text));
  std::vector<TextRun> runs = visible_runs(text);
  ui::Fragment nodes;
  nodes.nodes.reserve(runs.size());
  for (TextRun& run : runs) {
    if (run.mark) {
      nodes.nodes.emplace_back(ui::el("span").cls("format-mark").text(std::move(run.text)));
    } else {
      nodes.nodes.emplace_back(ui::text(std::move(run.text)));
    }
  }
  return ui::Node(std::move(nodes));
}

}  // namespace tagwright::components::common
