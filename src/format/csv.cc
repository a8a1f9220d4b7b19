/*
 * Writes text as CSV cells and rows. Each cell is quoted when it holds a comma, quote or line
 * break, with its quotes doubled. A cell that a spreadsheet could run as a formula gets a leading
 * apostrophe. A row joins its cells with commas and ends in CRLF.
 */
#include "format/csv.h"

namespace tagwright::format {

namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// An optional sign, digits, and an optional fraction: what a spreadsheet reads as a number.
bool is_plain_number(std::string_view text) {
  // Only a single leading sign is skipped. "-5" gives at=1 and digits=1, so it counts as a number,
  // while "=1" has no digits here and returns false.
  std::size_t at = text.starts_with('-') || text.starts_with('+') ? 1 : 0;
  std::size_t digits = 0;
  for (; at < text.size() && is_digit(text[at]); ++at) ++digits;
  if (at < text.size() && text[at] == '.') {
    for (++at; at < text.size() && is_digit(text[at]); ++at) ++digits;
  }
  // At least one digit is needed, so "-" and "." are not numbers.
  return digits > 0 && at == text.size();
}

bool could_run_as_formula(std::string_view text) {
  if (text.empty()) return false;
  const char first = text.front();
  const bool formula_start = first == '=' || first == '+' || first == '-' || first == '@' || first == '\t' ||
                             first == '\r';
  // The sign characters also start formulas, which is why "-5" is let through but "-A1" is
  // guarded.
  return formula_start && !is_plain_number(text);
}

}  // namespace

void append_csv_cell(std::string& out, std::string_view text) {
  const bool guarded = could_run_as_formula(text);
  // The guard is decided on the original text. For "=A1,B" both flags hold, and the output is
  // "'=A1,B" inside quotes, with the apostrophe inside the quotes.
  const bool quoted = text.find_first_of(",\"\r\n") != std::string_view::npos;
  if (quoted) out.push_back('"');
  if (guarded) out.push_back('\'');
  for (char c : text) {
    if (c == '"') out.push_back('"');
    out.push_back(c);
  }
  if (quoted) out.push_back('"');
}

void append_csv_row(std::string& out, const std::vector<std::string_view>& cells) {
  for (std::size_t i = 0; i < cells.size(); ++i) {
    if (i != 0) out.push_back(',');
    append_csv_cell(out, cells[i]);
  }
  out.append("\r\n");
}

}  // namespace tagwright::format
