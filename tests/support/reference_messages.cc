/*
 * Gives the expected results that other readers are checked against. reference_chunks unifies the
 * delimiter notations to '|', cuts the text at each "8=FIX" that starts a message, and trims
 * Unicode white space. reference_messages parses the chunks and carries a Logon's DefaultApplVerID
 * forward for any vocabulary except the built-in one. record_difference names the first way two
 * records differ, or returns an empty string.
 */
#include "reference_messages.h"

#include "parser/logon_default.h"
#include "parser/parse_message.h"

namespace tagwright::test_support {
namespace {

std::string replace_all(std::string_view text, std::string_view from, std::string_view to) {
  std::string out;
  std::size_t start = 0;
  for (std::size_t at = text.find(from); at != std::string_view::npos; at = text.find(from, start)) {
    out.append(text.substr(start, at - start)).append(to);
    start = at + from.size();
  }
  out.append(text.substr(start));
  return out;
}

// Decodes one code point at `i` (strict UTF-8); an invalid byte decodes to -1 alone.
long decode(std::string_view s, std::size_t& i) {
  auto b = [&](std::size_t k) { return static_cast<unsigned char>(s[k]); };
  unsigned char lead = b(i);
  if (lead < 0x80) return b(i++);
  // Leads 0xC0 and 0xC1 could only start overlong two-byte forms, so the ranges leave them out,
  // along with bytes above 0xF4 and stray continuation bytes.
  std::size_t length = lead >= 0xF0 && lead <= 0xF4   ? 4
                       : lead >= 0xE0 && lead <= 0xEF ? 3
                       : lead >= 0xC2 && lead <= 0xDF ? 2
                                                      : 0;
  // Any failure consumes only the lead byte, so decoding resumes at the next byte.
  if (length == 0 || i + length > s.size()) return ++i, -1;
  // 0x7F >> length keeps the lead byte's payload bits: E2 80 A8 gives 0x2, then 0x80, then 0x2028.
  long cp = lead & (0x7F >> length);
  for (std::size_t k = 1; k < length; ++k) {
    if ((b(i + k) & 0xC0) != 0x80) return ++i, -1;
    cp = (cp << 6) | (b(i + k) & 0x3F);
  }
  bool overlong = (length == 3 && cp < 0x800) || (length == 4 && cp < 0x10000);
  if (overlong || (cp >= 0xD800 && cp <= 0xDFFF) || cp > 0x10FFFF) return ++i, -1;
  i += length;
  return cp;
}

// The -1 returned for an invalid byte is not white space, so such bytes count as content.
bool white_space(long cp) {
  return (cp >= 0x09 && cp <= 0x0D) || cp == 0x20 || cp == 0x85 || cp == 0xA0 || cp == 0x1680 ||
         (cp >= 0x2000 && cp <= 0x200A) || cp == 0x2028 || cp == 0x2029 || cp == 0x202F || cp == 0x205F ||
         cp == 0x3000;
}

std::string_view trim(std::string_view s) {
  // first and end are the byte offsets of the first non-white code point and of the point just
  // past the last one; a text of only white space gives an empty view.
  std::size_t first = s.size(), end = 0;
  for (std::size_t i = 0; i < s.size();) {
    std::size_t at = i;
    if (!white_space(decode(s, i))) {
      if (first == s.size()) first = at;
      end = i;
    }
  }
  return first == s.size() ? std::string_view() : s.substr(first, end - first);
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

}  // namespace

std::vector<std::string> reference_chunks(std::string_view log) {
  std::string text = replace_all(replace_all(replace_all(log, "\x01", "|"), "\\x01", "|"), "^A", "|");
  std::vector<std::string_view> pieces;
  std::size_t start = 0;
  for (std::size_t at = text.find("8=FIX"); at != std::string::npos; at = text.find("8=FIX", at + 1)) {
    std::size_t digits = at;
    while (digits > 0 && is_digit(text[digits - 1])) --digits;
    // In "|448=FIX" the digits 44 follow a '|', so this "8=FIX" ends tag 448 and is not a cut.
    // Digits at the start of the text, or after anything other than '|', do not stop the cut.
    if (digits < at && digits > 0 && text[digits - 1] == '|') continue;  // ends a longer tag
    if (at < start) continue;                                            // inside the previous "8=FIX"
    pieces.push_back(std::string_view(text).substr(start, at - start));
    // The marker is left out of the piece and put back after trimming, so "8=FIX .4.2" becomes
    // "8=FIX.4.2".
    start = at + 5;
  }
  pieces.push_back(std::string_view(text).substr(start));
  std::vector<std::string> chunks;
  for (std::string_view piece : pieces) {
    // Text before the first marker also becomes a chunk: "garbage before 8=FIX.4.2|35=0|" gives
    // "8=FIXgarbage before" and "8=FIX.4.2|35=0|".
    if (!trim(piece).empty()) chunks.push_back("8=FIX" + std::string(trim(piece)));
  }
  // In a log of only markers and white space, such as "8=FIX \n 8=FIX\t", every piece trims to
  // empty, so the log becomes one chunk holding the whole normalized text.
  if (chunks.empty() && !trim(text).empty()) chunks.push_back(text);
  return chunks;
}

std::vector<parser::FixMessage> reference_messages(std::string_view log, const dictionary::Vocabulary& vocabulary) {
  std::vector<parser::FixMessage> messages;
  // Each message is parsed before its own Logon default is taken, so that default reaches only the
  // messages after the Logon.
  dictionary::ApplVerCode session_default = dictionary::ApplVerCode::none;
  for (const std::string& chunk : reference_chunks(log)) {
    messages.push_back(vocabulary.id() == dictionary::BUILT_IN_VOCABULARY
                           ? parser::parse_message(chunk)
                           : parser::parse_message(chunk, vocabulary, session_default));
    if (vocabulary.id() == dictionary::BUILT_IN_VOCABULARY) continue;
    if (auto set = parser::logon_default_appl_ver_id(messages.back())) session_default = *set;
  }
  return messages;
}

std::string record_difference(const parser::FixMessage& actual, const parser::FixMessage& expected) {
  auto shown = [](std::string_view text) {
    return "\"" + std::string(text.substr(0, 80)) + (text.size() > 80 ? "...\"" : "\"");
  };
  const parser::FieldList& a = actual.fields;
  const parser::FieldList& e = expected.fields;
  if (a.source() != e.source()) return "text " + shown(a.source()) + " instead of " + shown(e.source());
  if (a.vocabulary() != e.vocabulary()) return "another vocabulary";
  if (a.default_appl_ver_id() != e.default_appl_ver_id()) return "another session default";
  if (a.size() != e.size()) return std::to_string(a.size()) + " fields instead of " + std::to_string(e.size());
  for (std::size_t i = 0; i < a.size(); ++i) {
    const parser::FixField f = a[i];
    const parser::FixField g = e[i];
    const std::string where = "field " + std::to_string(i) + ": ";
    if (f.tag != g.tag) return where + "tag " + shown(f.tag) + " instead of " + shown(g.tag);
    if (f.value != g.value) return where + "value " + shown(f.value) + " instead of " + shown(g.value);
    if (f.tag_name != g.tag_name) return where + "name " + shown(f.tag_name) + " instead of " + shown(g.tag_name);
    if (f.value_description != g.value_description) {
      return where + "description " + shown(f.value_description) + " instead of " + shown(g.value_description);
    }
  }
  struct Member {
    const char* name;
    // A pointer to a string_view member lets one loop compare all ten members and report each by
    // name.
    std::string_view parser::FixMessage::*member;
  };
  static constexpr Member MEMBERS[] = {
      {"time", &parser::FixMessage::time},
      {"sender", &parser::FixMessage::sender},
      {"target", &parser::FixMessage::target},
      {"msg_type", &parser::FixMessage::msg_type},
      {"label", &parser::FixMessage::label},
      {"client_order_id", &parser::FixMessage::client_order_id},
      {"side", &parser::FixMessage::side},
      {"order_qty", &parser::FixMessage::order_qty},
      {"symbol", &parser::FixMessage::symbol},
      {"text", &parser::FixMessage::text},
  };
  for (const Member& m : MEMBERS) {
    if (actual.*m.member != expected.*m.member) {
      return std::string(m.name) + " " + shown(actual.*m.member) + " instead of " + shown(expected.*m.member);
    }
  }
  // Every member compared above; the records' own equality must agree.
  if (!(actual == expected)) return "unequal records with equal members";
  return {};
}

}  // namespace tagwright::test_support
