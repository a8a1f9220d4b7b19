#include "query/search.h"

#include "dictionary/tags.h"

#include <algorithm>
#include <optional>

#include "session/message_kinds.h"

namespace tagwright::query {

namespace {

constexpr std::string_view MSG_TYPE_TAG = tags::MSG_TYPE.text;

// PossDupFlag=Y, as is:possdup asks it.
const FieldTerm& poss_dup_term() {
  static const FieldTerm term{"43", "Y"};
  return term;
}

bool has_field(const parser::FixMessage& message, std::string_view tag, std::string_view value) {
  return std::any_of(message.fields.begin(), message.fields.end(),
                     [&](const parser::FixField& f) { return f.tag == tag && f.value == value; });
}

// What a message's text says of the field whose bytes are `bytes`: held or not, or nothing when
// only the parsed record can tell.
std::optional<bool> field_in_text(std::string_view source, const FieldBytes& bytes) {
  switch (bytes.sighting(source)) {
    case FieldSighting::absent: return false;
    case FieldSighting::present: return true;
    case FieldSighting::unsure: return std::nullopt;
  }
  return std::nullopt;
}

// Whether the row has the field `term`: its text's bytes answer, unless they leave it in doubt.
template <typename Row>
bool holds_field(const Row& row, const FieldTerm& term, const FieldBytes& bytes) {
  if (const std::optional<bool> in_text = field_in_text(row.source(), bytes)) return *in_text;
  return has_field(row.record(), term.tag, term.value);
}

// Whether the row is of `kind` (not is:gap, which the whole log's reading answers), asking the
// record only when its type does not decide.
template <typename Row>
bool is_kind(const Row& row, MessageKind kind) {
  switch (kind) {
    case MessageKind::admin: return session::is_admin_msg_type(row.msg_type());
    case MessageKind::reject:
      switch (session::reject_by_type(row.msg_type())) {
        case session::RejectByType::always: return true;
        case session::RejectByType::by_fields: return session::is_reject(session::facts_of(row.record()));
        case session::RejectByType::never: return false;
      }
      return false;
    case MessageKind::poss_dup:
    case MessageKind::gap: break;
  }
  return false;
}

// The MsgType term the type column answers: a message has one MsgType field unless it is
// malformed, so the type it is shown with answers for it without parsing.
bool answered_by_type(const FieldTerm& field) { return field.tag == MSG_TYPE_TAG && !field.value.empty(); }

// How dear a term is to answer for a row, cheapest first: a value the row keeps beside it (its
// type), a table the search built (order lives, gaps), the row's text, its parsed record.
enum class Cost { column, table, text, record };

Cost cost_of(const Term& term) {
  if (const auto* field = std::get_if<FieldTerm>(&term)) return answered_by_type(*field) ? Cost::column : Cost::text;
  if (std::holds_alternative<WordTerm>(term)) return Cost::text;
  if (std::holds_alternative<OrderTerm>(term)) return Cost::table;
  switch (std::get<KindTerm>(term).kind) {
    case MessageKind::admin: return Cost::column;
    case MessageKind::gap: return Cost::table;
    case MessageKind::poss_dup: return Cost::text;
    case MessageKind::reject: return Cost::record;  // an ExecutionReport's fields decide
  }
  return Cost::record;
}

// What a message's text says of `word`: in its bytes, or in the label or values' descriptions it
// gives; nothing when only the record can tell (a richer vocabulary names fields by version).
std::optional<bool> word_in_text(std::string_view source, const WordSearch& word, const DescribedWord& described) {
  if (word.found_in(source)) return true;
  if (described.impossible()) return false;
  if (described.reads_source()) return described.found_in_source(source);
  return std::nullopt;
}

// Whether the row holds `word` in its bytes, else in its label or its values' descriptions.
template <typename Row>
bool holds_word(const Row& row, const WordSearch& word, const DescribedWord& described) {
  if (const std::optional<bool> in_text = word_in_text(row.source(), word, described)) return *in_text;
  return described.found_in_record(row.record());
}

// A message at hand, as a stream gives it.
struct RecordRow {
  const parser::FixMessage& message;

  std::string_view msg_type() const { return message.msg_type; }
  std::string_view source() const { return message.fields.source(); }
  const parser::FixMessage& record() const { return message; }
};

// A row of a log: its values are copied out (a file's) or viewed (a paste's) only when a term asks,
// each once, and the record is parsed only for a term that needs it.
class SourceRow {
 public:
  SourceRow(const logstore::RowSource& rows, std::size_t i, std::string& type_scratch, std::string& source_scratch)
      : rows_(rows), i_(i), type_scratch_(type_scratch), source_scratch_(source_scratch) {}

  std::string_view msg_type() const { return rows_.msg_type_view(i_, type_scratch_); }
  std::string_view source() const {
    if (!source_) source_ = rows_.source_view(i_, source_scratch_);
    return *source_;
  }
  const parser::FixMessage& record() const {
    if (!record_) record_ = rows_.message(i_);
    return *record_;
  }

 private:
  const logstore::RowSource& rows_;
  std::size_t i_;
  std::string& type_scratch_;
  std::string& source_scratch_;
  mutable std::optional<std::string_view> source_;
  mutable std::shared_ptr<const parser::FixMessage> record_;
};

}  // namespace

Search::Search(Query query, std::size_t count, const dictionary::Vocabulary& vocabulary)
    : query_(std::move(query)), count_(count), phase_(query_.needs_whole_log() ? Phase::whole_log : Phase::test) {
  std::size_t orders = 0;
  for (std::size_t t = 0; t < query_.terms.size(); ++t) {
    const Term& term = query_.terms[t];
    std::size_t slot = 0;
    if (const auto* word = std::get_if<WordTerm>(&term)) {
      slot = words_.size();
      words_.emplace_back(word->word);
      described_words_.emplace_back(word->word, vocabulary);
    } else if (const auto* field = std::get_if<FieldTerm>(&term)) {
      slot = field_bytes_.size();
      field_bytes_.emplace_back(*field);
    } else if (std::holds_alternative<OrderTerm>(term)) {
      slot = orders++;  // in_order_ is filled in the terms' order (see finish_whole_log)
    } else if (std::get<KindTerm>(term).kind == MessageKind::poss_dup) {
      slot = field_bytes_.size();
      field_bytes_.emplace_back(poss_dup_term());
    }
    steps_.push_back({t, slot});
  }
  // A conjunction holds whatever order its terms are tried in.
  std::stable_sort(steps_.begin(), steps_.end(), [&](const Step& a, const Step& b) {
    return cost_of(query_.terms[a.term]) < cost_of(query_.terms[b.term]);
  });
  if (count_ == 0) phase_ = Phase::done;
}

template <typename Row>
bool Search::holds_terms(const Row& row, std::size_t i) const {
  for (const Step& step : steps_) {
    const Term& term = query_.terms[step.term];
    bool held = false;
    if (const auto* field = std::get_if<FieldTerm>(&term)) {
      held = answered_by_type(*field) ? row.msg_type() == field->value : holds_field(row, *field, field_bytes_[step.slot]);
    } else if (std::holds_alternative<WordTerm>(term)) {
      held = holds_word(row, words_[step.slot], described_words_[step.slot]);
    } else if (std::holds_alternative<OrderTerm>(term)) {
      held = in_order_[step.slot][i];
    } else {
      switch (const MessageKind kind = std::get<KindTerm>(term).kind) {
        case MessageKind::gap: held = std::binary_search(gap_rows_.begin(), gap_rows_.end(), i); break;
        case MessageKind::poss_dup: held = holds_field(row, poss_dup_term(), field_bytes_[step.slot]); break;
        default: held = is_kind(row, kind);
      }
    }
    if (!held) return false;
  }
  return true;
}

bool Search::holds(const parser::FixMessage& message) const { return holds_terms(RecordRow{message}, 0); }

bool Search::may_hold(std::string_view source) const {
  for (const Step& step : steps_) {
    const Term& term = query_.terms[step.term];
    std::optional<bool> in_text;
    if (std::holds_alternative<FieldTerm>(term)) {
      in_text = field_in_text(source, field_bytes_[step.slot]);
    } else if (std::holds_alternative<WordTerm>(term)) {
      in_text = word_in_text(source, words_[step.slot], described_words_[step.slot]);
    } else if (const auto* kind = std::get_if<KindTerm>(&term); kind != nullptr && kind->kind == MessageKind::poss_dup) {
      in_text = field_in_text(source, field_bytes_[step.slot]);
    }
    if (!in_text.value_or(true)) return false;
  }
  return true;
}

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
