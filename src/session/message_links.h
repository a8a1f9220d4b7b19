#pragma once

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

#include "parser/fix_message.h"
#include "session/message_facts.h"
#include "session/session_summary.h"

namespace tagwright::session {

// A field of a message that names another message of the log:
//  - a reject's RefSeqNum(45), BusinessRejectRefID(379) or ClOrdID(11): the message it rejects,
//    as SessionAnalyzer's Reject::refers_to finds it;
//  - a ResendRequest's BeginSeqNo(7): the message of that number the other side sent, the latest
//    before the request;
//  - a SequenceReset's NewSeqNo(36): the message of that number on the reset's own stream, the
//    next after the reset.
enum class LinkKind { rejected_message, sequence_number };

struct MessageLink {
  std::string_view tag;  // a constant
  LinkKind kind = LinkKind::rejected_message;
  friend bool operator==(const MessageLink&, const MessageLink&) = default;
};

// The link the message carries, if any, from its facts alone (no other message is read).
std::optional<MessageLink> message_link(const MessageFacts& facts);

// A log's rows, parsed, as the link's search reads them.
struct LinkRows {
  std::size_t count = 0;
  std::function<std::shared_ptr<const parser::FixMessage>(Row)> message;
};

// Where the link of the message at `row` leads: the row of the message it names, none when the
// log does not hold it (or the message has no link). Reads other rows, as many as the whole log:
// run it off the UI thread. `stopped` is asked between rows; once it says true the search ends
// early and its answer means nothing.
std::optional<Row> link_target(const LinkRows& rows, Row row, const std::function<bool()>& stopped);

}  // namespace tagwright::session
