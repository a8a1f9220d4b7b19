#pragma once

// What a search reads of a log, message by message: a list of parsed records in memory, or a
// file's index that keeps a few values per message and parses a record only when asked. A search
// asks for the cheapest thing that answers a term, so an index answers "35=D" from its MsgType
// column, a word from the message's bytes and "order:" from its order IDs, and parses only for
// the other TAG=VALUE terms.

#include <cstddef>
#include <string_view>

#include "parser/fix_message.h"

namespace tagwright::query {

// The IDs that tie a message to an order's life; empty when the message has no such field. When
// a tag occurs twice the last one counts, as in the record's summary.
struct OrderKeys {
  std::string_view client_order_id;       // ClOrdID (11)
  std::string_view orig_client_order_id;  // OrigClOrdID (41)
  std::string_view order_id;              // OrderID (37)
};

class MessageSource {
 public:
  virtual ~MessageSource() = default;

  virtual std::size_t size() const = 0;
  // The message's MsgType as its record has it (the last 35 field; empty without one).
  virtual std::string_view msg_type(std::size_t i) const = 0;
  // The message's own text, its fields tag=value between delimiters.
  virtual std::string_view text(std::size_t i) const = 0;
  virtual OrderKeys order_keys(std::size_t i) const = 0;
  // The message's record: a reference into the source, or to `scratch` filled with it. Valid
  // until the next call with the same scratch.
  virtual const parser::FixMessage& record(std::size_t i, parser::FixMessage& scratch) const = 0;
};

}  // namespace tagwright::query
