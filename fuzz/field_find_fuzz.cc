// libFuzzer target for find's TAG=VALUE terms, which are answered from a message's bytes where they
// can be: the input's first line is a query, the rest a log. Every message the search finds, and
// every one a stream's filter lets through, must be one whose record, parsed whole, holds each
// term by the query's rule (written plainly here); and the text must never turn down a message
// that holds them.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "logstore/message_rows.h"
#include "parser/parse_messages.h"
#include "query/search.h"

namespace {

using namespace tagwright;

void check(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "invariant broken: %s\n", what);
    std::abort();
  }
}

bool has_field(const parser::FixMessage& message, std::string_view tag, std::string_view value) {
  for (const parser::FixField& field : message.fields) {
    if (field.tag == tag && field.value == value) return true;
  }
  return false;
}

// The query's rule on a whole record, for queries of TAG=VALUE terms and is:possdup only.
bool holds_by_record(const query::Query& query, const parser::FixMessage& message) {
  for (const query::Term& term : query.terms) {
    if (const auto* field = std::get_if<query::FieldTerm>(&term)) {
      // A MsgType term is answered by the message's type, which is its last MsgType field.
      const bool held = field->tag == "35" && !field->value.empty() ? message.msg_type == field->value
                                                                     : has_field(message, field->tag, field->value);
      if (!held) return false;
    } else if (!has_field(message, "43", "Y")) {
      return false;
    }
  }
  return true;
}

bool only_fields(const query::Query& query) {
  for (const query::Term& term : query.terms) {
    const auto* kind = std::get_if<query::KindTerm>(&term);
    if (!std::holds_alternative<query::FieldTerm>(term) && (kind == nullptr || kind->kind != query::MessageKind::poss_dup)) {
      return false;
    }
  }
  return true;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  const std::string_view input(reinterpret_cast<const char*>(data), size);
  const std::size_t line_end = input.find('\n');
  if (line_end == std::string_view::npos) return 0;
  const query::ParsedQuery parsed = query::parse_query(input.substr(0, line_end));
  if (!parsed.ok() || !only_fields(*parsed.query)) return 0;
  const query::Query& query = *parsed.query;

  std::vector<parser::FixMessage> records = parser::parse_messages(input.substr(line_end + 1));
  std::vector<bool> expected;
  for (const parser::FixMessage& record : records) expected.push_back(holds_by_record(query, record));
  const query::Search matcher(query, 0);
  for (std::size_t i = 0; i < records.size(); ++i) {
    check(matcher.holds(records[i]) == expected[i], "a stream's filter answers as the record does");
    check(matcher.may_hold(records[i].fields.source()) || !expected[i], "the text never turns down a match");
  }
  const logstore::MessageRows rows(std::move(records));
  const std::vector<std::size_t> found = query::find_matches(query, rows);
  std::vector<std::size_t> wanted;
  for (std::size_t i = 0; i < expected.size(); ++i) {
    if (expected[i]) wanted.push_back(i);
  }
  check(found == wanted, "the search finds the messages whose records hold every term");
  return 0;
}
