#pragma once

// Runs a query over a log, in steps, so that a long search can be spread out, reported on and
// stopped between steps:
//
//   Search search(query, rows.size());
//   while (!search.advance(rows, 65536)) report(search.fraction());
//   search.matches();
//
// With order: or is:gap terms the log is read twice: once to tie every message's order IDs
// together and follow the sessions' numbering, once to test the messages. The rows must stay the
// same throughout.
//
// Each term is answered by the cheapest thing a row offers: "35=D" by its MsgType, which a file's
// index keeps without parsing, a word by the row's source text (its bytes, then the label and
// value descriptions its fields have, see described_word.h), "order:" by its order IDs, other
// TAG=VALUE terms and is:possdup by the bytes TAG=VALUE in the row's text (see field_bytes.h),
// the record parsed only where those bytes leave it in doubt. The terms are tried cheapest
// first, so that a row a cheap term turns down is never read further.

#include <cstddef>
#include <memory>
#include <vector>

#include "logstore/row_source.h"
#include "parser/fix_message.h"
#include "dictionary/vocabulary.h"
#include "query/described_word.h"
#include "query/field_bytes.h"
#include "query/order_chains.h"
#include "query/query.h"
#include "query/word_search.h"
#include "session/session_analyzer.h"

namespace tagwright::query {

class Search {
 public:
  // `vocabulary`: the one the rows are named by, whose labels and descriptions words also find.
  Search(Query query, std::size_t count,
         const dictionary::Vocabulary& vocabulary = dictionary::built_in_vocabulary());

  // Reads up to `budget` more rows; true once the search is done. One search reads from one
  // thread at a time.
  bool advance(const logstore::RowSource& rows, std::size_t budget);
  bool done() const { return phase_ == Phase::done; }
  // How much of the work is done, from 0 to 1.
  double fraction() const;
  // The positions of the matching messages found so far, ascending.
  const std::vector<std::size_t>& matches() const { return matches_; }
  // Whether `message` holds every term, for a query that does not need the whole log read first
  // (see Query::needs_whole_log): one message at a time, as a stream goes by.
  bool holds(const parser::FixMessage& message) const;
  // Whether a message whose text is `source` (fields separated by "|") may hold every term, as far
  // as its bytes tell: false only when holds() would be false for its record, so that a stream
  // need not parse the message. Terms that need the record or the whole log count as held.
  bool may_hold(std::string_view source) const;

 private:
  enum class Phase { whole_log, test, done };
  void finish_whole_log();
  // Whether the message at `i` holds every term, each value asked of `row` only when a term needs
  // it (see search.cc).
  template <typename Row>
  bool holds_terms(const Row& row, std::size_t i) const;

  // A term and where its helpers stand: its word in words_ and described_words_, its bytes in
  // field_bytes_, or its order in in_order_.
  struct Step {
    std::size_t term;
    std::size_t slot;
  };

  Query query_;
  std::vector<Step> steps_;  // every term once, cheapest first
  std::size_t count_;
  Phase phase_;
  std::size_t next_ = 0;
  std::vector<WordSearch> words_;  // one per WordTerm, in order
  std::vector<DescribedWord> described_words_;  // the same words, in labels and descriptions
  std::vector<FieldBytes> field_bytes_;  // one per FieldTerm (and is:possdup) read from the text
  OrderChains chains_;
  // Per OrderTerm, in order, whether each message is in that order's life.
  std::vector<std::vector<bool>> in_order_;
  // With an is:gap term: the sessions read so far, then the rows where a gap was seen, ascending.
  std::unique_ptr<session::SessionAnalyzer> sessions_;
  std::vector<std::size_t> gap_rows_;
  std::vector<std::size_t> matches_;
  // Room for the rows' values that a source copies out (a file's MsgType and text).
  std::string type_scratch_;
  std::string source_scratch_;
};

// The whole search at once.
std::vector<std::size_t> find_matches(const Query& query, const logstore::RowSource& rows,
                                      const dictionary::Vocabulary& vocabulary = dictionary::built_in_vocabulary());

}  // namespace tagwright::query
