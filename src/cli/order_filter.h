#pragma once

// tagwright-decode --filter with order: terms. An order's life may be tied together by a message
// far down the log, so it is known only once the log was read; rather than keeping the messages
// until then, the log is read again, pass after pass (see query/order_closure.h), keeping only the
// IDs of the lives asked for, and the last pass prints.
//
//   OrderFilter filter(query);
//   do {
//     for (each message, in order) if (filter.take(message)) print(message);
//   } while (filter.next_pass());

#include <vector>

#include "parser/fix_message.h"
#include "dictionary/vocabulary.h"
#include "query/order_closure.h"
#include "query/query.h"
#include "query/search.h"

namespace tagwright::cli {

class OrderFilter {
 public:
  // `query` has order: terms.
  // `vocabulary`: the one the messages are named by, whose labels and descriptions words find.
  explicit OrderFilter(const query::Query& query,
                       const dictionary::Vocabulary& vocabulary = dictionary::built_in_vocabulary());

  // The pass's next message: whether to print it (in the last pass only: a message of every
  // order asked for that holds the other terms).
  bool take(const parser::FixMessage& message);
  // The pass has reached the log's end: whether to read the log again (false once the printing
  // pass is done).
  bool next_pass();

 private:
  std::vector<query::OrderClosure> lives_;  // one per order: term
  query::Search other_terms_;               // the terms but order: ones
  bool printing_ = false;
};

}  // namespace tagwright::cli
