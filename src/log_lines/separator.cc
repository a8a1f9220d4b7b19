/*
 * Finds, shows and undoes a field separator other than SOH in pasted FIX text. detect_separator
 * looks at up to eight messages, takes the bytes between BodyLength's digits and "35=" as the
 * candidate, and accepts it only if the same bytes follow the MsgType value and come before
 * another "<digits>=". field_starts_at is the shared test for what ends a field. with_soh uses the
 * same test to decide whether each occurrence of the separator ends a field or lies inside a
 * value.
 */
#include "log_lines/separator.h"

namespace tagwright::log_lines {

namespace {

// A candidate longer than this many bytes is not taken as a separator, and its message is skipped.
constexpr std::size_t MAX_SEPARATOR = 8;
constexpr std::size_t MESSAGES_LOOKED_AT = 8;

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Whether text[at] starts "<digits>=".
bool field_starts_at(std::string_view text, std::size_t at) {
  // At least one digit must come before the "=": "=5" and a bare "12" at the end of the text both
  // give false.
  std::size_t end = at;
  while (end < text.size() && is_digit(text[end])) ++end;
  return end > at && end < text.size() && text[end] == '=';
}

}  // namespace

bool is_native_separator(std::string_view separator) {
  return separator == "\x01" || separator == "|" || separator == "^A" || separator == "\\x01";
}

std::optional<std::string> detect_separator(std::string_view text) {
  std::optional<std::string> found;
  std::size_t looked_at = 0;
  // The search resumes five bytes past the last "8=FIX", so the same message is never found twice.
  for (std::size_t begin = text.find("8=FIX"); begin != std::string_view::npos && looked_at < MESSAGES_LOOKED_AT;
       begin = text.find("8=FIX", begin + 5)) {
    const std::size_t length_tag = text.find("9=", begin + 5);
    // A "9=" more than 40 bytes past "8=FIX" is taken as not this message's BodyLength, and the
    // message is skipped rather than failing the whole text.
    if (length_tag == std::string_view::npos || length_tag - begin > 40) continue;
    std::size_t after_length = length_tag + 2;
    while (after_length < text.size() && is_digit(text[after_length])) ++after_length;
    if (after_length == length_tag + 2) continue;
    const std::size_t type_tag = text.find("35=", after_length);
    // type_tag == after_length would be an empty separator; such a message, or one with a gap of
    // more than MAX_SEPARATOR bytes, is skipped. For example, "8=FIX.4.4<SOH>9=12<SOH>35=D" gives
    // the five bytes "<SOH>".
    if (type_tag == std::string_view::npos || type_tag == after_length || type_tag - after_length > MAX_SEPARATOR) {
      continue;
    }
    const std::string separator(text.substr(after_length, type_tag - after_length));
    // The MsgType's value, then the same separator and the next field.
    const std::size_t after_type = text.find(separator, type_tag + 3);
    // Unlike the skips above, a failed confirmation rejects the whole text: the MsgType value is
    // empty, the separator never follows it, or what follows is not a field.
    if (after_type == std::string_view::npos || after_type == type_tag + 3 ||
        !field_starts_at(text, after_type + separator.size())) {
      return std::nullopt;
    }
    if (found && *found != separator) return std::nullopt;
    found = separator;
    ++looked_at;
  }
  return found;
}

std::string shown_separator(std::string_view separator) {
  if (separator == "\t") return "a tab";
  if (separator == " ") return "a blank";
  std::string shown = "\"";
  for (const char c : separator) {
    const auto byte = static_cast<unsigned char>(c);
    if (c == '\t') {
      shown += "\\t";
    } else if (byte < 0x20 || byte == 0x7f) {
      constexpr char HEX[] = "0123456789abcdef";
      shown += "\\x";
      shown += HEX[byte >> 4];
      shown += HEX[byte & 0xf];
    } else {
      shown += c;
    }
  }
  return shown + "\"";
}

std::string with_soh(std::string_view text, std::string_view separator) {
  std::string out;
  out.reserve(text.size());
  std::size_t at = 0;
  while (at < text.size()) {
    // An empty separator would match everywhere, so the text is copied unchanged.
    const std::size_t next = separator.empty() ? std::string_view::npos : text.find(separator, at);
    if (next == std::string_view::npos) {
      out.append(text.substr(at));
      break;
    }
    out.append(text.substr(at, next - at));
    const std::size_t after = next + separator.size();
    // With ";" in "35=D;58=a;b", the first ";" is followed by "58=" and becomes SOH, while the
    // second is followed by "b" and is kept.
    const bool ends_field = after == text.size() || text[after] == '\n' || text[after] == '\r' ||
                            field_starts_at(text, after);
    if (ends_field) {
      out.push_back('\x01');
    } else {
      out.append(separator);
    }
    at = after;
  }
  return out;
}

}  // namespace tagwright::log_lines
