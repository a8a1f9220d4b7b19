#pragma once

// The find language. A query is a list of terms separated by blanks; a message matches when every
// term holds. Double quotes keep blanks inside a term and are not part of it.
//
//   35=D                 some field has exactly tag 35 and exactly the value D
//   11="ORD 42"          the same, with a blank in the value
//   reject               the message's text contains "reject", ASCII letters in any case
//   "55=MSFT"            a term that starts with a quote is always a word: this text, literally
//   order:ORD42          every message of that order's life (see order_chains.h)
//   is:reject            a kind of message: is:reject (the four kinds of reject), is:gap (where a
//                        sequence gap was seen), is:possdup (PossDupFlag=Y), is:admin (session level)

#include <optional>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace tagwright::query {

// TAG=VALUE. The tag is digits; the value may be empty.
struct FieldTerm {
  std::string tag;
  std::string value;
  friend bool operator==(const FieldTerm&, const FieldTerm&) = default;
};

// A bare word, as typed (the match ignores the case of ASCII letters).
struct WordTerm {
  std::string word;
  friend bool operator==(const WordTerm&, const WordTerm&) = default;
};

// order:ID.
struct OrderTerm {
  std::string id;
  friend bool operator==(const OrderTerm&, const OrderTerm&) = default;
};

// is:KIND.
enum class MessageKind { reject, gap, poss_dup, admin };
struct KindTerm {
  MessageKind kind;
  friend bool operator==(const KindTerm&, const KindTerm&) = default;
};

using Term = std::variant<FieldTerm, WordTerm, OrderTerm, KindTerm>;

// The terms in the order typed. No terms: every message matches.
struct Query {
  std::vector<Term> terms;

  bool has_order_terms() const;
  bool has_kind_term(MessageKind kind) const;
  // Whether a message can be tested only once the whole log was read (order: and is:gap terms).
  bool needs_whole_log() const;
  friend bool operator==(const Query&, const Query&) = default;
};

// A query, or what is wrong with the text, in words for the user.
struct ParsedQuery {
  std::optional<Query> query;
  std::string error;

  bool ok() const { return query.has_value(); }
};

// Reads a query. Blanks are spaces, tabs and line breaks. Errors, exactly:
//   Missing closing quote after: ORD 42          (a quote opened and never closed)
//   Nothing between quotes: ""                   (a term that is only a pair of quotes)
//   Missing tag before "=": =X
//   Tag is not a number: Symbol=MSFT
//   Missing order ID after "order:"
//   Missing kind after "is:"
//   Unknown kind "is:x": try is:reject, is:gap, is:possdup or is:admin
ParsedQuery parse_query(std::string_view text);

}  // namespace tagwright::query
