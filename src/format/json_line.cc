/*
 * Writes messages and strings as JSON Lines. Strings are escaped by scanning runs of plain bytes
 * and escaping the rest, and invalid UTF-8 becomes U+FFFD. The draining overloads cut long values
 * into slices and hand `out` to `drain` once it reaches `drain_size`, so a huge value is never
 * held escaped in full. append_json_line builds each member through append_member.
 */
#include "format/json_line.h"

#include <algorithm>
#include <array>
#include <cstdint>

#include "format/utf8_sequence.h"

namespace tagwright::format {
namespace {

// The UTF-8 bytes of U+FFFD.
constexpr std::string_view REPLACEMENT_CHARACTER = "\xEF\xBF\xBD";

// Bytes a JSON string can hold as they are: printable ASCII except '"' and '\'.
constexpr auto PLAIN = [] {
  std::array<bool, 256> plain{};
  // Bytes from 0x80 up stay false, so every non-ASCII byte leaves the fast run and goes through
  // the UTF-8 check.
  for (int c = 0x20; c < 0x80; ++c) plain[c] = c != '"' && c != '\\';
  return plain;
}();

void append_escaped_ascii(std::string& out, unsigned char c) {
  switch (c) {
    case '"': out.append("\\\""); return;
    case '\\': out.append("\\\\"); return;
    case '\b': out.append("\\b"); return;
    case '\f': out.append("\\f"); return;
    case '\n': out.append("\\n"); return;
    case '\r': out.append("\\r"); return;
    case '\t': out.append("\\t"); return;
    default: {
      constexpr char HEX[] = "0123456789abcdef";
      const char escape[] = {'\\', 'u', '0', '0', HEX[c >> 4], HEX[c & 0xF]};
      out.append(escape, sizeof escape);
    }
  }
}

// A JSON string literal's content: `text` escaped, without the quotes.
void append_json_string_content(std::string& out, std::string_view text) {
  std::size_t i = 0;
  while (i < text.size()) {
    std::size_t run = i;
    while (run < text.size() && PLAIN[static_cast<unsigned char>(text[run])]) ++run;
    out.append(text.substr(i, run - i));
    // The whole rest of the text was plain, so nothing is left to escape.
    if (run == text.size()) break;
    i = run;
    auto c = static_cast<unsigned char>(text[i]);
    // Below 0x80 a byte reaches here only as a control byte, '"' or '\'.
    if (c < 0x80) {
      append_escaped_ascii(out, c);
      i += 1;
      continue;
    }
    std::size_t invalid = 0;
    // A nonzero length is a valid sequence copied as it is. Otherwise `invalid` bytes are skipped
    // behind a single U+FFFD.
    if (std::size_t length = utf8_sequence(text.substr(i), invalid)) {
      const std::string_view sequence = text.substr(i, length);
      // The three bytes E2 80 A8 and E2 80 A9 are valid JSON but are written escaped, since some
      // line readers split at them.
      if (sequence == "\u2028" || sequence == "\u2029") {
        out.append(sequence == "\u2028" ? "\\u2028" : "\\u2029");
      } else {
        out.append(sequence);
      }
      i += length;
    } else {
      out.append(REPLACEMENT_CHARACTER);
      i += invalid;
    }
  }
}

// A member: its value, which may be huge, drained as append_json_string does.
void append_member(std::string& out, std::string_view name, std::string_view value, std::size_t drain_size,
                   const std::function<void(std::string&)>& drain) {
  // Every member starts with its own comma, so it can only follow another member or the "fields"
  // array.
  out.push_back(',');
  append_json_string(out, name);
  out.push_back(':');
  append_json_string(out, value, drain_size, drain);
}

}  // namespace

void append_json_string(std::string& out, std::string_view text) {
  out.push_back('"');
  append_json_string_content(out, text);
  out.push_back('"');
}

void append_json_string(std::string& out, std::string_view text, std::size_t drain_size,
                        const std::function<void(std::string&)>& drain) {
  out.push_back('"');
  append_json_string_content(out, text, drain_size, drain);
  out.push_back('"');
  if (out.size() >= drain_size) drain(out);
}

void append_json_string_content(std::string& out, std::string_view text, std::size_t drain_size,
                                const std::function<void(std::string&)>& drain) {
  // A slice is at least 16 bytes, so a drain_size of 0 or 1 does not escape the text a byte or two
  // at a time.
  const std::size_t slice = std::max<std::size_t>(drain_size, 16);
  while (!text.empty()) {
    const std::size_t end = utf8_slice_end(text, slice);
    // Each slice is escaped on its own and then drained. At most one escaped slice is held beyond
    // what was already in `out`.
    append_json_string_content(out, text.substr(0, end));
    text.remove_prefix(end);
    if (out.size() >= drain_size) drain(out);
  }
}

void append_json_line(std::string& out, const parser::FixMessage& message) {
  // With SIZE_MAX, out.size() never reaches drain_size, so the empty `drain` is never called.
  append_json_line(out, message, SIZE_MAX, {});
}

void append_json_line(std::string& out, const parser::FixMessage& message, std::size_t drain_size,
                      const std::function<void(std::string&)>& drain) {
  out.append("{\"fields\":[");
  bool first = true;
  for (const parser::FixField& field : message.fields) {
    if (!first) out.push_back(',');
    first = false;
    out.append("{\"tag\":");
    // "tag" is written directly because it opens the object and must have no comma before it.
    append_json_string(out, field.tag);
    append_member(out, "value", field.value, drain_size, drain);
    append_member(out, "tag_name", field.tag_name, drain_size, drain);
    append_member(out, "value_description", field.value_description, drain_size, drain);
    out.push_back('}');
    // Checked once per field object, so a message with many small fields still drains between
    // fields.
    if (out.size() >= drain_size) drain(out);
  }
  out.push_back(']');
  // "time" follows the closing ']' and carries its comma from append_member.
  append_member(out, "time", message.time, drain_size, drain);
  append_member(out, "sender", message.sender, drain_size, drain);
  append_member(out, "target", message.target, drain_size, drain);
  append_member(out, "msg_type", message.msg_type, drain_size, drain);
  append_member(out, "label", message.label, drain_size, drain);
  append_member(out, "client_order_id", message.client_order_id, drain_size, drain);
  append_member(out, "side", message.side, drain_size, drain);
  append_member(out, "order_qty", message.order_qty, drain_size, drain);
  append_member(out, "symbol", message.symbol, drain_size, drain);
  append_member(out, "text", message.text, drain_size, drain);
  // The line ends with "\n", so each message is one line of output.
  out.append("}\n");
}

}  // namespace tagwright::format
