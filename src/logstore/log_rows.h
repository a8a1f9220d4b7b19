#pragma once

// The messages the panels show, as one value: a list parsed whole (a paste, the sample session) or
// an index over files whose rows are parsed when read. Either is read the same way, row by row.
// A copy shares the rows; the rows themselves never change behind a reader's back except by
// growing at the end (a file still being indexed or followed).
//
//   LogRows rows = parser::parse_messages(text);     // a parsed list
//   LogRows rows(std::shared_ptr<const RowSource>(index));
//   for (std::size_t i = 0; i < rows.size(); ++i) rows.message(i)->sender ...

#include <cstddef>
#include <memory>
#include <string>
#include <vector>

#include "logstore/row_source.h"
#include "parser/fix_message.h"

namespace tagwright::logstore {

class LogRows {
 public:
  // No rows.
  LogRows();
  // The messages of a log parsed whole.
  LogRows(std::vector<parser::FixMessage> messages);  // NOLINT: implicit on purpose, a list is rows
  // The messages of a log read by lines, each with its line prefix (as many as messages).
  LogRows(std::vector<parser::FixMessage> messages, std::vector<std::string> prefixes);
  // The rows of any source.
  explicit LogRows(std::shared_ptr<const RowSource> source);

  std::size_t size() const { return source_->size(); }
  bool empty() const { return size() == 0; }
  // Row i, i < size(): shared, never copied.
  std::shared_ptr<const parser::FixMessage> message(std::size_t i) const { return source_->message(i); }
  // Whether message(i) answers at once (see RowSource::message_at_hand).
  bool message_at_hand(std::size_t i) const { return source_->message_at_hand(i); }
  // Row i's MsgType (35), without parsing the row.
  std::string msg_type(std::size_t i) const { return source_->msg_type(i); }
  // Row i's line prefix (RowSource::line_prefix).
  std::string line_prefix(std::size_t i) const { return source_->line_prefix(i); }
  const RowSource& source() const { return *source_; }
  // Names the rows without keeping them: once no value holds them, it names nothing.
  std::weak_ptr<const RowSource> handle() const { return source_; }
  // True when this value holds the only reference to its rows.
  bool sole_owner() const { return source_.use_count() == 1; }

  // The same rows (not equal contents: two parses of one text are two values).
  friend bool operator==(const LogRows& a, const LogRows& b) { return a.source_ == b.source_; }

 private:
  std::shared_ptr<const RowSource> source_;
};

}  // namespace tagwright::logstore
