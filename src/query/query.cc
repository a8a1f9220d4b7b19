/*
 * Turns the find text into typed terms in two stages. split_terms cuts the text at blanks that
 * stand outside quotes and drops the quote characters, noting where the first quote stood.
 * classify then picks each term's kind from the part before that quote. parse_query stops at the
 * first error from either stage and returns it with no query.
 */
#include "query/query.h"

#include <algorithm>

namespace tagwright::query {

namespace {

bool is_blank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }
bool is_digit(char c) { return c >= '0' && c <= '9'; }

constexpr std::string_view ORDER_PREFIX = "order:";
constexpr std::string_view KIND_PREFIX = "is:";

struct KindName {
  std::string_view name;
  MessageKind kind;
};
// Names are compared exactly, so "is:Reject" is an unknown kind.
constexpr KindName KIND_NAMES[] = {{"reject", MessageKind::reject},
                                   {"gap", MessageKind::gap},
                                   {"possdup", MessageKind::poss_dup},
                                   {"admin", MessageKind::admin}};

// One term as typed: its text with the quotes taken out, and where the first quote stood in
// that text (none when unquoted).
struct RawTerm {
  std::string text;
  std::optional<std::size_t> first_quote;
};

// Cuts `text` into raw terms; an error when a quote is left open.
std::variant<std::vector<RawTerm>, std::string> split_terms(std::string_view text) {
  std::vector<RawTerm> terms;
  std::size_t at = 0;
  while (at < text.size()) {
    if (is_blank(text[at])) {
      ++at;
      continue;
    }
    RawTerm term;
    bool quoted = false;
    std::size_t opened = 0;
    // A blank ends a term only outside quotes. For example, 11="ORD 42" becomes the text 11=ORD 42
    // with first_quote 3.
    for (; at < text.size() && (quoted || !is_blank(text[at])); ++at) {
      if (text[at] == '"') {
        if (!term.first_quote) term.first_quote = term.text.size();
        quoted = !quoted;
        opened = at;
      } else {
        term.text.push_back(text[at]);
      }
    }
    // opened holds the position of the quote left open, so a"ORD 42 reports "Missing closing quote
    // after: ORD 42".
    if (quoted) return "Missing closing quote after: " + std::string(text.substr(opened + 1));
    terms.push_back(std::move(term));
  }
  return terms;
}

std::variant<Term, std::string> classify(RawTerm raw) {
  const std::string& text = raw.text;
  // This holds only when a quote comes first. Then a term is always a word, even if it holds "=",
  // "order:" or "is:"; ""abc, for example, gives the word abc.
  if (raw.first_quote == 0) {
    if (text.empty()) return std::string("Nothing between quotes: \"\"");
    return WordTerm{text};
  }
  // Only what precedes the first quote decides the kind: 11="A B" is a field.
  const std::size_t plain = raw.first_quote.value_or(text.size());
  // The prefix must lie wholly before the first quote: ord"er:X" has first_quote 3, which is less
  // than 6, so it is not an order term and ends up a word.
  if (text.compare(0, ORDER_PREFIX.size(), ORDER_PREFIX) == 0 && ORDER_PREFIX.size() <= plain) {
    if (text.size() == ORDER_PREFIX.size()) return std::string("Missing order ID after \"order:\"");
    return OrderTerm{text.substr(ORDER_PREFIX.size())};
  }
  if (text.compare(0, KIND_PREFIX.size(), KIND_PREFIX) == 0 && KIND_PREFIX.size() <= plain) {
    const std::string name = text.substr(KIND_PREFIX.size());
    if (name.empty()) return std::string("Missing kind after \"is:\"");
    for (const KindName& known : KIND_NAMES) {
      if (name == known.name) return KindTerm{known.kind};
    }
    return "Unknown kind \"" + text + "\": try is:reject, is:gap, is:possdup or is:admin";
  }
  const std::size_t equals = text.find('=');
  // An "=" inside quotes does not make a field: a"=b" gives the text a=b with equals 1, which is
  // at least plain 1, so it is a word.
  if (equals == std::string::npos || equals >= plain) return WordTerm{text};
  if (equals == 0) return "Missing tag before \"=\": " + text;
  const std::string tag = text.substr(0, equals);
  // Only the tag is checked; an empty value is allowed, so "35=" gives tag 35 with value "".
  if (!std::all_of(tag.begin(), tag.end(), is_digit)) return "Tag is not a number: " + text;
  return FieldTerm{tag, text.substr(equals + 1)};
}

}  // namespace

bool Query::has_order_terms() const {
  return std::any_of(terms.begin(), terms.end(), [](const Term& t) { return std::holds_alternative<OrderTerm>(t); });
}

bool Query::has_kind_term(MessageKind kind) const {
  return std::any_of(terms.begin(), terms.end(), [kind](const Term& t) {
    const auto* term = std::get_if<KindTerm>(&t);
    return term != nullptr && term->kind == kind;
  });
}

// order: needs every message's IDs before any life is known, and is:gap depends on sequence
// numbers seen elsewhere in the log.
bool Query::needs_whole_log() const { return has_order_terms() || has_kind_term(MessageKind::gap); }

ParsedQuery parse_query(std::string_view text) {
  auto split = split_terms(text);
  if (auto* error = std::get_if<std::string>(&split)) return {std::nullopt, std::move(*error)};
  Query query;
  for (RawTerm& raw : std::get<std::vector<RawTerm>>(split)) {
    auto term = classify(std::move(raw));
    if (auto* error = std::get_if<std::string>(&term)) return {std::nullopt, std::move(*error)};
    query.terms.push_back(std::move(std::get<Term>(term)));
  }
  return {std::move(query), {}};
}

}  // namespace tagwright::query
