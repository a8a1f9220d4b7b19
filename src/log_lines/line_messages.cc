#include "log_lines/line_messages.h"

#include <cstring>
#include <utility>

#include "parser/log_cuts.h"
#include "parser/whitespace.h"

namespace tagwright::log_lines {

namespace {

// A line this long with no message and none open keeps only its end, for an "8=FIX" cut in two.
constexpr std::size_t LONGEST_OTHER_LINE = 1 << 20;

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Where the first "8=FIX" at or after `from` that begins a message is, or npos. Looks for its "F",
// far rarer in a log than its "8".
std::size_t message_start(std::string_view text, std::size_t from) {
  const char* s = text.data();
  for (std::size_t f = from + 2; f + 2 < text.size();) {
    const void* found = std::memchr(s + f, 'F', text.size() - 2 - f);
    if (found == nullptr) break;
    f = static_cast<std::size_t>(static_cast<const char*>(found) - s);
    const std::size_t at = f - 2;
    if (text.compare(at, parser::MESSAGE_BEGIN.size(), parser::MESSAGE_BEGIN) == 0 &&
        parser::begins_message_at(text, from, at)) {
      return at;
    }
    ++f;
  }
  return std::string_view::npos;
}

// Whether a field "10=<digit>" (CheckSum) starts in `text`: at its start or after a delimiter,
// "|" or a blank. Looked for from the end, where a CheckSum stands.
bool holds_checksum(std::string_view text) {
  for (std::size_t at = text.rfind("10="); at != std::string_view::npos;
       at = at == 0 ? std::string_view::npos : text.rfind("10=", at - 1)) {
    if (at + 3 >= text.size() || !is_digit(text[at + 3])) continue;
    if (at == 0) return true;
    const char before = text[at - 1];
    if (before == '\x01' || before == '|' || before == ' ' || before == '\t' || before == '\n') return true;
    if (text.substr(0, at).ends_with("^A") || text.substr(0, at).ends_with("\\x01")) return true;
  }
  return false;
}

// Whether a line goes on with fields: "TAG=" after its blanks.
bool starts_with_field(std::string_view line) {
  line.remove_prefix(parser::leading_whitespace_size(line));
  std::size_t digits = 0;
  while (digits < line.size() && is_digit(line[digits])) ++digits;
  return digits > 0 && digits < line.size() && line[digits] == '=';
}

}  // namespace

void LineMessages::add(std::string_view bytes) {
  while (!bytes.empty()) {
    const std::size_t end = bytes.find('\n');
    if (end == std::string_view::npos) {
      partial_.append(bytes);
      if (!is_open_ && partial_.size() > LONGEST_OTHER_LINE && message_start(partial_, 0) == std::string::npos) {
        partial_.erase(0, partial_.size() - (parser::MESSAGE_BEGIN.size() - 1));
        partial_dropped_ = true;
      }
      return;
    }
    if (partial_.empty()) {
      line(bytes.substr(0, end + 1));
    } else {
      partial_.append(bytes.substr(0, end + 1));
      line(partial_);
      partial_.clear();
    }
    partial_dropped_ = false;
    bytes.remove_prefix(end + 1);
  }
}

void LineMessages::finish() {
  if (!partial_.empty()) line(partial_);
  partial_.clear();
  partial_dropped_ = false;
  close();
}

void LineMessages::close() {
  if (!is_open_) return;
  is_open_ = false;
  found_(open_, open_prefix_);
  open_.clear();
}

void LineMessages::line(std::string_view text) {
  const std::size_t start = message_start(text, 0);
  if (start == std::string_view::npos) {
    if (is_open_ && starts_with_field(text)) {
      open_.append(text);
      if (holds_checksum(text)) close();
      return;
    }
    close();
    if (partial_dropped_ || !parser::trim_whitespace(text).empty()) ++other_lines_;
    return;
  }
  close();
  const std::string_view prefix = text.substr(0, start);
  // Messages one after the other on the line share its prefix; the last may go on below.
  std::size_t begin = start;
  for (std::size_t next = message_start(text, begin + 1); next != std::string_view::npos;
       next = message_start(text, begin + 1)) {
    found_(text.substr(begin, next - begin), prefix);
    begin = next;
  }
  const std::string_view last = text.substr(begin);
  if (holds_checksum(last)) {
    found_(last, prefix);
    return;
  }
  open_.assign(last);
  open_prefix_.assign(prefix);
  is_open_ = true;
}

}  // namespace tagwright::log_lines
