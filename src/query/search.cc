#include "query/search.h"

#include "dictionary/tags.h"

#include <algorithm>

#include "session/message_kinds.h"

namespace tagwright::query {

namespace {

constexpr std::string_view MSG_TYPE_TAG = tags::MSG_TYPE.text;

bool has_field(const parser::FixMessage& message, std::string_view tag, std::string_view value) {
  return std::any_of(message.fields.begin(), message.fields.end(),
                     [&](const parser::FixField& f) { return f.tag == tag && f.value == value; });
}

// Whether the row is of `kind`, asking the record only when its type does not decide.
template <typename Row>
bool is_kind(const Row& row, MessageKind kind) {
  switch (kind) {
    case MessageKind::admin: return session::is_admin_msg_type(row.msg_type());
    case MessageKind::poss_dup: return has_field(row.record(), "43", "Y");
    case MessageKind::reject:
      switch (session::reject_by_type(row.msg_type())) {
        case session::RejectByType::always: return true;
        case session::RejectByType::by_fields: return session::is_reject(session::facts_of(row.record()));
        case session::RejectByType::never: return false;
      }
      return false;
    case MessageKind::gap: return false;  // answered from the whole log's reading
  }
  return false;
}

// Whether the row holds `word` in its bytes, else in its label or its values' descriptions.
template <typename Row>
bool holds_word(const Row& row, const WordSearch& word, const DescribedWord& described) {
  if (word.found_in(row.source())) return true;
  if (described.impossible()) return false;
  return described.reads_source() ? described.found_in_source(row.source()) : described.found_in_record(row.record());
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

Search::Search(Query query, std::size_t count, const dictionary::Vocabulary& vocabulary)
    : query_(std::move(query)), count_(count), phase_(query_.needs_whole_log() ? Phase::whole_log : Phase::test) {
  for (const Term& term : query_.terms) {
    if (const auto* word = std::get_if<WordTerm>(&term)) {
      words_.emplace_back(word->word);
      described_words_.emplace_back(word->word, vocabulary);
    }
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
                                                                  : has_field(row.record(), field->tag, field->value);
    } else if (std::holds_alternative<WordTerm>(term)) {
      held = holds_word(row, words_[word], described_words_[word]);
      ++word;
    } else if (const auto* kind = std::get_if<KindTerm>(&term)) {
      held = kind->kind == MessageKind::gap ? std::binary_search(gap_rows_.begin(), gap_rows_.end(), i)
                                            : is_kind(row, kind->kind);
    } else {
      held = in_order_[order++][i];
    }
    if (!held) return false;
  }
  return true;
}

bool Search::holds(const parser::FixMessage& message) const { return holds_terms(RecordRow{message}, 0); }

void Search::finish_whole_log() {
  for (const Term& term : query_.terms) {
    const auto* order = std::get_if<OrderTerm>(&term);
    if (order == nullptr) continue;
    std::vector<bool>& members = in_order_.emplace_back(count_, false);
    for (std::size_t i : chains_.chain_of(order->id)) members[i] = true;
  }
  chains_ = OrderChains();
  if (sessions_) {
    for (const session::Session& session : sessions_->finish().sessions) {
      for (const session::Stream& stream : session.streams) {
        for (const session::Gap& gap : stream.gaps) gap_rows_.push_back(static_cast<std::size_t>(gap.row));
      }
    }
    std::sort(gap_rows_.begin(), gap_rows_.end());
    sessions_.reset();
  }
}

bool Search::advance(const logstore::RowSource& rows, std::size_t budget) {
  const std::size_t end = std::min(count_, next_ + budget);
  if (phase_ == Phase::whole_log) {
    const bool orders = query_.has_order_terms();
    if (query_.has_kind_term(MessageKind::gap) && !sessions_) sessions_ = std::make_unique<session::SessionAnalyzer>();
    for (; next_ < end; ++next_) {
      if (orders) chains_.add(rows.order_ids(next_));
      if (sessions_) sessions_->add(next_, *rows.message(next_));
    }
    if (next_ == count_) {
      finish_whole_log();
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
  const double passes = query_.needs_whole_log() ? 2.0 : 1.0;
  const double before = phase_ == Phase::test && passes == 2.0 ? 1.0 : 0.0;
  return (before + static_cast<double>(next_) / static_cast<double>(count_)) / passes;
}

std::vector<std::size_t> find_matches(const Query& query, const logstore::RowSource& rows,
                                      const dictionary::Vocabulary& vocabulary) {
  Search search(query, rows.size(), vocabulary);
  while (!search.advance(rows, rows.size())) {
  }
  return search.matches();
}

}  // namespace tagwright::query
