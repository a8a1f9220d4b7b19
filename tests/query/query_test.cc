/*
 * Checks parse_query against two tables. The first pairs texts with the exact list of field, word,
 * order and kind terms they should give, covering blanks, quoting and the case rules for "order:"
 * and "is:". The second pairs malformed texts with the exact error text the parser reports. Each
 * success case checks ok() before reading the query.
 */
#include "query/query.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tagwright::query {
namespace {

// The terms are compared with == against the parsed list, so both their order and their kinds must
// match.
struct Case {
  std::string text;
  std::vector<Term> terms;
};

TEST(ParseQuery, ReadsEachKindOfTerm) {
  // An empty or all-blank text is a valid query with no terms, not an error.
  const std::vector<Case> cases = {
      {"", {}},
      {"   \t ", {}},
      {"35=D", {FieldTerm{"35", "D"}}},
      {"58=", {FieldTerm{"58", ""}}},
      {"58=a=b", {FieldTerm{"58", "a=b"}}},
      {"reject", {WordTerm{"reject"}}},
      {"23:24:06", {WordTerm{"23:24:06"}}},
      {"order:ORD42", {OrderTerm{"ORD42"}}},
      // Several terms, any blanks between them, kept in the order typed.
      {" 35=8  MSFT\torder:7 ", {FieldTerm{"35", "8"}, WordTerm{"MSFT"}, OrderTerm{"7"}}},
      // Quotes keep blanks and are not part of the term.
      {"11=\"ORD 42\"", {FieldTerm{"11", "ORD 42"}}},
      {"58=\"Unsupported message type\" 35=3", {FieldTerm{"58", "Unsupported message type"}, FieldTerm{"35", "3"}}},
      {"\"no such\"", {WordTerm{"no such"}}},
      {"order:\"A B\"", {OrderTerm{"A B"}}},
      {"ab\"c d\"e", {WordTerm{"abc de"}}},
      // A term that starts with a quote is a word, whatever it holds.
      {"\"55=MSFT\"", {WordTerm{"55=MSFT"}}},
      {"\"order:1\"", {WordTerm{"order:1"}}},
      // An "=" inside quotes makes no field; "order:" only counts at the start, in lower case.
      {"ab\"=c\"", {WordTerm{"ab=c"}}},
      {"ORDER:1", {WordTerm{"ORDER:1"}}},
      {"xorder:1", {WordTerm{"xorder:1"}}},
      {"is:reject is:gap is:possdup is:admin",
       {KindTerm{MessageKind::reject}, KindTerm{MessageKind::gap}, KindTerm{MessageKind::poss_dup},
        KindTerm{MessageKind::admin}}},
      {"\"is:reject\"", {WordTerm{"is:reject"}}},
      {"IS:reject", {WordTerm{"IS:reject"}}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.text);
    const ParsedQuery parsed = parse_query(c.text);
    // ASSERT rather than EXPECT, so a failed parse ends the test before parsed.query is
    // dereferenced.
    ASSERT_TRUE(parsed.ok()) << parsed.error;
    EXPECT_EQ(parsed.query->terms, c.terms);
  }
}

TEST(ParseQuery, SaysWhatIsWrongWithAMalformedQuery) {
  // Each error quotes the term at fault; for a missing closing quote, it quotes what follows the
  // opening quote, which is empty in the third case. A quoted empty order ID counts as a missing
  // one.
  const std::vector<std::pair<std::string, std::string>> cases = {
      {"11=\"ORD 42", "Missing closing quote after: ORD 42"},
      {"35=D \"abc", "Missing closing quote after: abc"},
      {"\"a\" \"", "Missing closing quote after: "},
      {"\"\"", "Nothing between quotes: \"\""},
      {"=X", "Missing tag before \"=\": =X"},
      {"35=D =", "Missing tag before \"=\": ="},
      {"Symbol=MSFT", "Tag is not a number: Symbol=MSFT"},
      {"is:", "Missing kind after \"is:\""},
      {"35=D is:rejects", "Unknown kind \"is:rejects\": try is:reject, is:gap, is:possdup or is:admin"},
      {"3a=D", "Tag is not a number: 3a=D"},
      {"-1=x", "Tag is not a number: -1=x"},
      {"order:", "Missing order ID after \"order:\""},
      {"35=D order:\"\"", "Missing order ID after \"order:\""},
  };
  for (const auto& [text, error] : cases) {
    SCOPED_TRACE(text);
    const ParsedQuery parsed = parse_query(text);
    // EXPECT is enough here, since the query itself is never read, and the error text is still
    // compared even when ok() is wrongly true.
    EXPECT_FALSE(parsed.ok());
    EXPECT_EQ(parsed.error, error);
  }
}

}  // namespace
}  // namespace tagwright::query
