#include "cli/order_filter.h"

#include <variant>

#include "logstore/order_ids.h"

namespace tagwright::cli {
namespace {

query::Query without_order_terms(const query::Query& query) {
  query::Query others;
  for (const query::Term& term : query.terms) {
    if (!std::holds_alternative<query::OrderTerm>(term)) others.terms.push_back(term);
  }
  return others;
}

}  // namespace

OrderFilter::OrderFilter(const query::Query& query, const dictionary::Vocabulary& vocabulary)
    : other_terms_(without_order_terms(query), 0, vocabulary) {
  for (const query::Term& term : query.terms) {
    if (const auto* order = std::get_if<query::OrderTerm>(&term)) lives_.emplace_back(order->id);
  }
}

bool OrderFilter::take(const parser::FixMessage& message) {
  const logstore::OrderIds ids = logstore::order_ids_of(message);
  bool in_every_life = true;
  // Every life hears of every message, so that each grows in the same pass.
  for (query::OrderClosure& life : lives_) in_every_life = life.add(ids) && in_every_life;
  return printing_ && in_every_life && other_terms_.holds(message);
}

bool OrderFilter::next_pass() {
  if (printing_) return false;
  bool grew = false;
  for (query::OrderClosure& life : lives_) grew = life.end_pass() || grew;
  // No life grew: the pass found them whole, and the next one prints.
  printing_ = !grew;
  return true;
}

}  // namespace tagwright::cli
