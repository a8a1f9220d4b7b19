#pragma once

// Runs a query over a log, in steps, so that a long search can be spread out, reported on and
// stopped between steps:
//
//   Search search(query, source.size());
//   while (!search.advance(source, 65536)) report(search.fraction());
//   search.matches();
//
// With order: terms the log is read twice: once to tie every message's order IDs together, once
// to test the messages. The source must hold the same messages throughout.

#include <cstddef>
#include <memory>
#include <vector>

#include "query/message_source.h"
#include "query/order_chains.h"
#include "query/query.h"
#include "query/word_search.h"

namespace tagwright::query {

class Search {
 public:
  Search(Query query, std::size_t count);

  // Reads up to `budget` more messages of `source`; true once the search is done.
  bool advance(const MessageSource& source, std::size_t budget);
  bool done() const { return phase_ == Phase::done; }
  // How much of the work is done, from 0 to 1.
  double fraction() const;
  // The positions of the matching messages found so far, ascending.
  const std::vector<std::size_t>& matches() const { return matches_; }
  // Whether message `i` of `source` holds every term, for a query without order: terms (those
  // need the whole log read first): one message at a time, as a stream goes by.
  bool holds(const MessageSource& source, std::size_t i) const;

 private:
  enum class Phase { chains, test, done };
  void finish_chains();

  Query query_;
  std::size_t count_;
  Phase phase_;
  std::size_t next_ = 0;
  std::vector<WordSearch> words_;  // one per WordTerm, in order
  OrderChains chains_;
  // Per OrderTerm, in order, whether each message is in that order's life.
  std::vector<std::vector<bool>> in_order_;
  std::vector<std::size_t> matches_;
  mutable parser::FixMessage scratch_;
};

// The whole search at once.
std::vector<std::size_t> find_matches(const Query& query, const MessageSource& source);

}  // namespace tagwright::query
