#include "query/search.h"

#include "dictionary/tags.h"

#include <algorithm>

namespace tagwright::query {

namespace {

constexpr std::string_view MSG_TYPE_TAG = tags::MSG_TYPE.text;

bool has_field(const parser::FixMessage& message, const FieldTerm& term) {
  return std::any_of(message.fields.begin(), message.fields.end(),
                     [&](const parser::FixField& f) { return f.tag == term.tag && f.value == term.value; });
}

// A message at hand, as a stream gives it.
struct RecordRow {
  const parser::FixMessage& message;

  std::string_view msg_type() const { return message.msg_type; }
  std::string_view source() const { return message.fields.source(); }
  const parser::FixMessage& record() const { return message; }
};

// A row of a log: its values are copied out (a file's) or viewed (a paste's) only when a term asks,
// and the record is parsed only for a term that needs it.
class SourceRow {
 public:
  SourceRow(const logstore::RowSource& rows, std::size_t i, std::string& type_scratch, std::string& source_scratch)
      : rows_(rows), i_(i), type_scratch_(type_scratch), source_scratch_(source_scratch) {}

  std::string_view msg_type() const { return rows_.msg_type_view(i_, type_scratch_); }
  std::string_view source() const { return rows_.source_view(i_, source_scratch_); }
  const parser::FixMessage& record() const {
    if (!record_) record_ = rows_.message(i_);
    return *record_;
  }

 private:
  const logstore::RowSource& rows_;
  std::size_t i_;
  std::string& type_scratch_;
  std::string& source_scratch_;
  mutable std::shared_ptr<const parser::FixMessage> record_;
};

}  // namespace

Search::Search(Query query, std::size_t count)
    : query_(std::move(query)), count_(count), phase_(query_.has_order_terms() ? Phase::chains : Phase::test) {
  for (const Term& term : query_.terms) {
    if (const auto* word = std::get_if<WordTerm>(&term)) words_.emplace_back(word->word);
  }
  if (count_ == 0) phase_ = Phase::done;
}

template <typename Row>
bool Search::holds_terms(const Row& row, std::size_t i) const {
  std::size_t word = 0;
  std::size_t order = 0;
  for (const Term& term : query_.terms) {
    bool held = false;
    if (const auto* field = std::get_if<FieldTerm>(&term)) {
      // The type is a column of every source; a message has one MsgType field unless it is
      // malformed, so the type it is shown with answers for it without parsing.
      held = field->tag == MSG_TYPE_TAG && !field->value.empty() ? row.msg_type() == field->value
                                                                  : has_field(row.record(), *field);
    } else if (std::holds_alternative<WordTerm>(term)) {
      held = words_[word++].found_in(row.source());
    } else {
      held = in_order_[order++][i];
    }
    if (!held) return false;
  }
  return true;
}

bool Search::holds(const parser::FixMessage& message) const { return holds_terms(RecordRow{message}, 0); }

void Search::finish_chains() {
  for (const Term& term : query_.terms) {
    const auto* order = std::get_if<OrderTerm>(&term);
    if (order == nullptr) continue;
    std::vector<bool>& members = in_order_.emplace_back(count_, false);
    for (std::size_t i : chains_.chain_of(order->id)) members[i] = true;
  }
  chains_ = OrderChains();
}

bool Search::advance(const logstore::RowSource& rows, std::size_t budget) {
  const std::size_t end = std::min(count_, next_ + budget);
  if (phase_ == Phase::chains) {
    for (; next_ < end; ++next_) chains_.add(rows.order_ids(next_));
    if (next_ == count_) {
      finish_chains();
      phase_ = Phase::test;
      next_ = 0;
    }
  } else if (phase_ == Phase::test) {
    for (; next_ < end; ++next_) {
      if (holds_terms(SourceRow(rows, next_, type_scratch_, source_scratch_), next_)) matches_.push_back(next_);
    }
    if (next_ == count_) phase_ = Phase::done;
  }
  return done();
}

double Search::fraction() const {
  if (phase_ == Phase::done || count_ == 0) return 1.0;
  const double passes = query_.has_order_terms() ? 2.0 : 1.0;
  const double before = phase_ == Phase::test && passes == 2.0 ? 1.0 : 0.0;
  return (before + static_cast<double>(next_) / static_cast<double>(count_)) / passes;
}

std::vector<std::size_t> find_matches(const Query& query, const logstore::RowSource& rows) {
  Search search(query, rows.size());
  while (!search.advance(rows, rows.size())) {
  }
  return search.matches();
}

}  // namespace tagwright::query
