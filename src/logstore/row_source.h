#pragma once

// The messages of one log, in order, as the timeline and the detail panel read them.
//
// Two kinds of log stand behind this interface:
//  - a paste: records parsed whole, held in memory (MessageRows);
//  - a file (or several files read in order as one log): an index over its bytes, read as needed,
//    whose records are parsed only when read (LogIndex). Such a log may still be growing: while it is
//    first indexed (on background threads) and while it is followed.
//
// Row i of either is exactly the record parse_messages gives as its i-th message for the same text.
//
// Threads: every member may be called from any thread at any time, also while the index is being
// built or followed on other threads. A row once readable stays readable (and, below
// Growth::settled_rows, unchanged) until the log starts again from its beginning (a new epoch);
// asking for a row that is not there throws std::out_of_range. A row that was there and was taken
// back (the log started again, or its last row was still being written) reads as an empty text:
// a reader learns of that a moment after it happened.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>

#include "logstore/order_ids.h"
#include "parser/fix_message.h"

namespace tagwright::logstore {

// Where a source stands: what a reader should (re)read after being told that it changed.
struct Growth {
  // Changes when the log was read again from its start (the file was truncated or replaced, as in
  // log rotation): every row read before is gone, rows are counted from 0 again.
  std::uint64_t epoch = 0;
  // Rows readable now.
  std::size_t rows = 0;
  // Rows [0, settled_rows) never change within this epoch. Only a followed log has rows past them:
  // its last row, whose text may still be growing (more text written before the next message).
  std::size_t settled_rows = 0;
  // Changes whenever a row past settled_rows changed its text (a message still being written, shown
  // while its file was still, grew): a reader reads those rows again.
  std::uint64_t tail_changes = 0;
  // Bytes of the log looked at so far, and the log's size; equal once indexing is done.
  std::uint64_t bytes_indexed = 0;
  std::uint64_t bytes_total = 0;
  // True while the first pass over the log is still running (rows keep being added at the end).
  bool indexing = false;

  friend bool operator==(const Growth&, const Growth&) = default;
};

class RowSource {
 public:
  virtual ~RowSource() = default;

  // How many rows are readable now (the same as growth().rows).
  virtual std::size_t size() const = 0;

  // Row i (i < size()) parsed whole. Shared and immutable: a source may hand the same record to
  // several readers and keep it in a small cache. A file's row is parsed from its text on demand.
  virtual std::shared_ptr<const parser::FixMessage> message(std::size_t i) const = 0;

  // Whether message(i) (i < size()) answers within a few milliseconds: the row is held parsed, or
  // its text is short. A long row not parsed yet (a value of hundreds of megabytes) takes seconds:
  // a window reads it on another thread, after which this is true while the source keeps it.
  virtual bool message_at_hand(std::size_t /*i*/) const { return true; }

  // Row i's MsgType (35), equal to message(i)->msg_type, without parsing the row (so the timeline
  // can skip heartbeats over millions of rows).
  virtual std::string msg_type(std::size_t i) const = 0;

  // Row i's ClOrdID, OrigClOrdID and OrderID, without parsing the row.
  virtual OrderIds order_ids(std::size_t i) const = 0;

  // Row i's source text as the parser reads it: "8=FIX..." with its fields separated by "|" (equal
  // to message(i)->fields.source()).
  virtual std::string source(std::size_t i) const = 0;

  // The same values as msg_type(i) and source(i), as views for a reader that goes through many rows:
  // a source that holds them returns a view of its own (no copy); another fills `scratch` and
  // returns a view of it. The view holds while the source lives and `scratch` is untouched.
  virtual std::string_view msg_type_view(std::size_t i, std::string& scratch) const {
    scratch = msg_type(i);
    return scratch;
  }
  virtual std::string_view source_view(std::size_t i, std::string& scratch) const {
    scratch = source(i);
    return scratch;
  }

  // Row i's line prefix: the text before its "8=FIX" on its line ("20261215-09:00:00.446 : ") when
  // the log is read by lines; else empty.
  virtual std::string line_prefix(std::size_t /*i*/) const { return {}; }

  // Where the source stands now.
  virtual Growth growth() const = 0;
};

}  // namespace tagwright::logstore
