#include "session/message_links.h"

#include "session/message_kinds.h"
#include "session/session_analyzer.h"

namespace tagwright::session {

namespace {

// Rows read between two questions to `stopped`.
constexpr Row ROWS_PER_CHECK = 1024;

// The reject's own entry, from the session rules over every row up to it.
std::optional<Row> rejected_row(const LinkRows& rows, Row row, const std::function<bool()>& stopped) {
  SessionAnalyzer analyzer;
  for (Row at = 0; at <= row; ++at) {
    if (at % ROWS_PER_CHECK == 0 && stopped()) return std::nullopt;
    analyzer.add(at, *rows.message(at));
  }
  const SessionSummary summary = analyzer.finish();
  if (summary.rejects.empty() || summary.rejects.back().row != row) return std::nullopt;
  return summary.rejects.back().refers_to;
}

// Whether `facts` is a message of the stream that `begin_string`, `sender` and `target` name,
// numbered `seq`.
bool is_numbered(const MessageFacts& facts, const MessageFacts& stream, bool same_side, std::uint64_t seq) {
  const std::string_view sender = same_side ? stream.sender : stream.target;
  const std::string_view target = same_side ? stream.target : stream.sender;
  return facts.begin_string == stream.begin_string && facts.sender == sender && facts.target == target &&
         whole_number(facts.msg_seq_num) == seq;
}

// The first row from `row` on, stepping by `step` (1 or -1, which ends past row 0 as the count
// wraps), that is numbered `seq` on the stream
// of `facts` (same_side) or on the other side's.
std::optional<Row> numbered_row(const LinkRows& rows, Row row, const MessageFacts& facts, bool same_side,
                                std::uint64_t seq, int step, const std::function<bool()>& stopped) {
  std::size_t checked = 0;
  for (Row at = row; at < rows.count; at += static_cast<Row>(step)) {
    if (checked++ % ROWS_PER_CHECK == 0 && stopped()) return std::nullopt;
    const std::shared_ptr<const parser::FixMessage> message = rows.message(at);
    if (is_numbered(facts_of(*message), facts, same_side, seq)) return at;
  }
  return std::nullopt;
}

}  // namespace

std::optional<MessageLink> message_link(const MessageFacts& facts) {
  if (const std::optional<RejectReference> reference = reject_reference(facts)) {
    return MessageLink{reference_tag(*reference), LinkKind::rejected_message};
  }
  if (facts.msg_type == "2") return MessageLink{"7", LinkKind::sequence_number};
  if (facts.msg_type == "4") return MessageLink{"36", LinkKind::sequence_number};
  return std::nullopt;
}

std::optional<Row> link_target(const LinkRows& rows, Row row, const std::function<bool()>& stopped) {
  if (row >= rows.count) return std::nullopt;
  const std::shared_ptr<const parser::FixMessage> message = rows.message(row);
  const MessageFacts facts = facts_of(*message);
  const std::optional<MessageLink> link = message_link(facts);
  if (!link) return std::nullopt;
  if (link->kind == LinkKind::rejected_message) return rejected_row(rows, row, stopped);
  if (facts.msg_type == "2") {
    const std::optional<std::uint64_t> begin = whole_number(facts.begin_seq_no);
    if (!begin || row == 0) return std::nullopt;
    return numbered_row(rows, row - 1, facts, false, *begin, -1, stopped);
  }
  const std::optional<std::uint64_t> new_seq_no = whole_number(facts.new_seq_no);
  if (!new_seq_no) return std::nullopt;
  return numbered_row(rows, row + 1, facts, true, *new_seq_no, 1, stopped);
}

}  // namespace tagwright::session
