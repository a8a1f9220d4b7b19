#include "format/json_line.h"

#include <array>
#include <cstdint>

#include "format/utf8_sequence.h"

namespace tagwright::format {
namespace {

constexpr std::string_view REPLACEMENT_CHARACTER = "\xEF\xBF\xBD";

// Bytes a JSON string can hold as they are: printable ASCII except '"' and '\'.
constexpr auto PLAIN = [] {
  std::array<bool, 256> plain{};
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

void append_member(std::string& out, std::string_view name, std::string_view value) {
  out.push_back(',');
  append_json_string(out, name);
  out.push_back(':');
  append_json_string(out, value);
}

}  // namespace

void append_json_string(std::string& out, std::string_view text) {
  out.push_back('"');
  std::size_t i = 0;
  while (i < text.size()) {
    std::size_t run = i;
    while (run < text.size() && PLAIN[static_cast<unsigned char>(text[run])]) ++run;
    out.append(text.substr(i, run - i));
    if (run == text.size()) break;
    i = run;
    auto c = static_cast<unsigned char>(text[i]);
    if (c < 0x80) {
      append_escaped_ascii(out, c);
      i += 1;
      continue;
    }
    std::size_t invalid = 0;
    if (std::size_t length = utf8_sequence(text.substr(i), invalid)) {
      const std::string_view sequence = text.substr(i, length);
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
  out.push_back('"');
}

void append_json_line(std::string& out, const parser::FixMessage& message) {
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
    append_json_string(out, field.tag);
    append_member(out, "value", field.value);
    append_member(out, "tag_name", field.tag_name);
    append_member(out, "value_description", field.value_description);
    out.push_back('}');
    if (out.size() >= drain_size) drain(out);
  }
  out.push_back(']');
  append_member(out, "time", message.time);
  append_member(out, "sender", message.sender);
  append_member(out, "target", message.target);
  append_member(out, "msg_type", message.msg_type);
  append_member(out, "label", message.label);
  append_member(out, "client_order_id", message.client_order_id);
  append_member(out, "side", message.side);
  append_member(out, "order_qty", message.order_qty);
  append_member(out, "symbol", message.symbol);
  append_member(out, "text", message.text);
  out.append("}\n");
}

}  // namespace tagwright::format
