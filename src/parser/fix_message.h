#pragma once

#include <string_view>

#include "parser/field_list.h"

namespace tagwright::parser {

// One parsed FIX message: its fields in text order, plus summary members taken from
// a few tags (the last occurrence of a tag wins). A member whose tag does not occur is
// empty.
//
// A plain value. The message's text lives inside `fields` (for the records of one
// parse_messages call, in memory they share and keep alive together); the summary
// members view that text, except `label` and `side`, which view dictionary constants.
// Copying makes a complete, independent copy whose views point into the copy's own
// text; moving keeps every view valid and leaves the source empty. Equality compares
// all members by content, in declaration order.
//
// Should you assign a member yourself, give it a view that outlives the message (a
// constant): copies only re-point views that lie inside the message's own text.
struct FixMessage {
  FieldList fields;
  std::string_view time;             // SendingTime (52) after its first "-"
  std::string_view sender;           // SenderCompID (49)
  std::string_view target;           // TargetCompID (56)
  std::string_view msg_type;         // MsgType (35)
  std::string_view label;            // message name, or an execution label such as "ER FILL"
  std::string_view client_order_id;  // ClOrdID (11)
  std::string_view side;             // Side (54) as a name such as "BUY"; empty when not listed
  std::string_view order_qty;        // OrderQty (38)
  std::string_view symbol;           // Symbol (55)
  std::string_view text;             // Text (58)

  FixMessage() = default;
  FixMessage(const FixMessage& other);
  FixMessage& operator=(const FixMessage& other);
  FixMessage(FixMessage&& other) noexcept;
  FixMessage& operator=(FixMessage&& other) noexcept;
  ~FixMessage() = default;

  friend bool operator==(const FixMessage&, const FixMessage&) = default;
};

}  // namespace tagwright::parser
