#include "parser/log_cuts.h"

namespace tagwright::parser {
namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

// The "8=FIX" ends a longer tag when, read with its delimiters as "|", the piece before it ends
// with "|" and one or more digits. Looks back over the digits only; a delimiter written as "\x01"
// ends in the digits "01", which then are not part of the tag.
bool begins_message_at(std::string_view text, std::size_t piece_start, std::size_t at) {
  std::size_t digits = at;
  while (digits > piece_start && is_digit(text[digits - 1])) --digits;
  if (digits == at) return true;
  if (digits >= piece_start + 2 && text.substr(digits - 2).starts_with("\\x01")) return at <= digits + 2;
  if (digits == piece_start) return true;
  char before = text[digits - 1];
  if (before == '|' || before == '\x01') return false;
  return !(before == 'A' && digits >= piece_start + 2 && text[digits - 2] == '^');
}

}  // namespace tagwright::parser
