#include "query/field_bytes.h"

#include <string.h>

namespace tagwright::query {

namespace {

constexpr char DELIMITER = '|';

// Whether `c` may be (part of) whitespace the parser trims off a field's ends: ASCII blanks and
// control bytes, and any byte of a multi-byte UTF-8 character. Wider than whitespace itself on
// purpose: a byte in doubt leaves the answer to the parse.
bool may_be_whitespace(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return byte <= 0x20 || byte >= 0x80;
}

enum class Edge { clean, doubtful, none };

Edge edge_before(std::string_view text, std::size_t at) {
  if (at == 0 || text[at - 1] == DELIMITER) return Edge::clean;
  return may_be_whitespace(text[at - 1]) ? Edge::doubtful : Edge::none;
}

Edge edge_after(std::string_view text, std::size_t end) {
  if (end == text.size() || text[end] == DELIMITER) return Edge::clean;
  return may_be_whitespace(text[end]) ? Edge::doubtful : Edge::none;
}

}  // namespace

FieldBytes::FieldBytes(const FieldTerm& term)
    : needle_(term.tag + "=" + term.value),
      clean_value_(term.value.empty() || !may_be_whitespace(term.value.back())),
      impossible_(term.value.find(DELIMITER) != std::string::npos) {}

FieldSighting FieldBytes::sighting(std::string_view source) const {
  if (impossible_) return FieldSighting::absent;
  FieldSighting seen = FieldSighting::absent;
  const char* text = source.data();
  const std::size_t n = needle_.size();
  for (std::size_t from = 0; from + n <= source.size();) {
    const void* hit = memmem(text + from, source.size() - from, needle_.data(), n);
    if (hit == nullptr) break;
    const auto at = static_cast<std::size_t>(static_cast<const char*>(hit) - text);
    const Edge before = edge_before(source, at);
    const Edge after = edge_after(source, at + n);
    if (before == Edge::clean && after == Edge::clean && clean_value_) return FieldSighting::present;
    if (before != Edge::none && after != Edge::none) seen = FieldSighting::unsure;
    from = at + 1;
  }
  return seen;
}

}  // namespace tagwright::query
