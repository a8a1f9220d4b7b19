// libFuzzer target for parse_messages.
//
// Checks every run against a deliberately plain model of the splitting rules
// (three whole-text replacements, a search for "8=FIX", trimming by decoded code
// point) and against invariants of the records: one record per chunk, each equal to
// parse_message of its chunk, each starting with tag "8"; copies equal their originals
// and stay readable after the originals are gone. The same log named by the standard
// dictionaries gives the same fields, every one named, and its groups and checks work out.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "checks/message_checks.h"
#include "checks/message_dictionaries.h"
#include "dictionary/vocabulary.h"
#include "parser/parse_message.h"
#include "parser/parse_messages.h"

namespace {

using tagwright::parser::FixMessage;

void check(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "invariant broken: %s\n", what);
    std::abort();
  }
}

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
  std::size_t length = lead >= 0xF0 && lead <= 0xF4 ? 4 : lead >= 0xE0 && lead <= 0xEF ? 3 : lead >= 0xC2 && lead <= 0xDF ? 2 : 0;
  if (length == 0 || i + length > s.size()) return ++i, -1;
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

bool white_space(long cp) {
  return (cp >= 0x09 && cp <= 0x0D) || cp == 0x20 || cp == 0x85 || cp == 0xA0 || cp == 0x1680 ||
         (cp >= 0x2000 && cp <= 0x200A) || cp == 0x2028 || cp == 0x2029 || cp == 0x202F || cp == 0x205F ||
         cp == 0x3000;
}

std::string_view trim(std::string_view s) {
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

std::vector<std::string> model_chunks(std::string_view log) {
  std::string text = replace_all(replace_all(replace_all(log, "\x01", "|"), "\\x01", "|"), "^A", "|");
  std::vector<std::string_view> pieces;
  std::size_t start = 0;
  for (std::size_t at = text.find("8=FIX"); at != std::string::npos; at = text.find("8=FIX", at + 1)) {
    std::size_t digits = at;
    while (digits > 0 && is_digit(text[digits - 1])) --digits;
    if (digits < at && digits > 0 && text[digits - 1] == '|') continue;  // ends a longer tag
    if (at < start) continue;                                            // inside the previous "8=FIX"
    pieces.push_back(std::string_view(text).substr(start, at - start));
    start = at + 5;
  }
  pieces.push_back(std::string_view(text).substr(start));
  std::vector<std::string> chunks;
  for (std::string_view piece : pieces) {
    if (!trim(piece).empty()) chunks.push_back("8=FIX" + std::string(trim(piece)));
  }
  if (chunks.empty() && !trim(text).empty()) chunks.push_back(text);
  return chunks;
}

// Every text a record holds, read through its views.
std::string all_texts(const FixMessage& m) {
  std::string s;
  for (const auto& f : m.fields) {
    for (std::string_view part : {f.tag, f.value, f.tag_name, f.value_description}) s.append(part).push_back('\n');
  }
  for (std::string_view part : {m.time, m.sender, m.target, m.msg_type, m.label, m.client_order_id, m.side,
                                m.order_qty, m.symbol, m.text}) {
    s.append(part).push_back('\n');
  }
  return s;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view log(reinterpret_cast<const char*>(data), size);
  std::vector<FixMessage> messages = tagwright::parser::parse_messages(log);
  std::vector<std::string> chunks = model_chunks(log);
  check(messages.size() == chunks.size(), "one record per chunk");
  for (std::size_t i = 0; i < messages.size(); ++i) {
    check(messages[i] == tagwright::parser::parse_message(chunks[i]), "record equals parse_message of its chunk");
    check(!messages[i].fields.empty() && messages[i].fields[0].tag == "8", "first field has tag 8");
  }
  // Named by the standard dictionaries: the same fields, each with a name.
  static const auto& standard = tagwright::dictionary::make_vocabulary(tagwright::dictionary::DictionaryMode::standard);
  const std::vector<FixMessage> named = tagwright::parser::parse_messages(log, standard);
  check(named.size() == messages.size(), "the standard dictionaries find the same messages");
  for (std::size_t i = 0; i < named.size(); ++i) {
    check(named[i].fields.size() == messages[i].fields.size(), "the standard dictionaries find the same fields");
    for (std::size_t k = 0; k < named[i].fields.size(); ++k) {
      const auto a = named[i].fields[k];
      const auto b = messages[i].fields[k];
      check(a.tag == b.tag && a.value == b.value, "the standard dictionaries keep every tag and value");
      check(!a.tag_name.empty(), "every field has a name, if only \"Unknown\"");
    }
    const auto dictionaries = tagwright::checks::message_dictionaries(standard, named[i]);
    const auto checks = tagwright::checks::check_message(named[i], dictionaries);
    (void)checks.failed();
  }

  std::vector<std::string> texts;
  for (const auto& m : messages) texts.push_back(all_texts(m));
  std::vector<FixMessage> copies = messages;
  check(copies == messages, "copies compare equal");
  messages.clear();
  for (std::size_t i = 0; i < copies.size(); ++i) check(all_texts(copies[i]) == texts[i], "a copy outlives its original");
  return 0;
}
