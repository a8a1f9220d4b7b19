/*
 * Decides whether a bare word shows up in a message's label or in one of its values' descriptions.
 * With the built-in vocabulary, the constructor works out once, per text id, whether that text
 * holds the word, and marks the word impossible when no text and no execution label does.
 * found_in_source then cuts a row's text at "|" and looks up each field's description id. With any
 * other vocabulary the table stays empty, and found_in_record reads the parsed record's label and
 * descriptions.
 */
#include "query/described_word.h"

#include <cstring>

#include "dictionary/tags.h"
#include "dictionary/text_ids.h"
#include "parser/labels.h"

namespace tagwright::query {

namespace {

// Whether an execution label holds the word: labels come from one-character ExecType values.
bool holds_word_in_exec_label(const WordSearch& word) {
  // Every printable ASCII character is tried as a one-character ExecType value, so impossible_ can
  // only be set when no execution label can hold the word.
  for (char c = ' '; c <= '~'; ++c) {
    const std::optional<std::string_view> label = parser::exec_type_label(std::string_view(&c, 1));
    if (label && word.found_in(*label)) return true;
  }
  return false;
}

}  // namespace

DescribedWord::DescribedWord(std::string_view word, const dictionary::Vocabulary& vocabulary)
    : word_(word), built_in_(vocabulary.mode() == dictionary::DictionaryMode::built_in) {
  if (!built_in_) return;
  const std::size_t count = dictionary::built_in_text_count();
  described_.resize(count, false);
  bool any = holds_word_in_exec_label(word_);
  // The empty text is no description: an empty word would otherwise find every message.
  for (std::size_t id = 1; id < count; ++id) {
    described_[id] = word_.found_in(dictionary::text(static_cast<dictionary::TextId>(id)));
    any = any || described_[id];
  }
  impossible_ = !any;
}

bool DescribedWord::found_in_field(std::string_view tag, std::string_view value) const {
  const dictionary::FieldIds ids = dictionary::field_ids(tag, value);
  // A value's description answers from the table built in the constructor; the ExecType field can
  // also match through its execution label.
  if (ids.value_description != dictionary::EMPTY_TEXT_ID && described_[ids.value_description]) return true;
  if (ids.tag_key != tags::EXEC_TYPE.number) return false;
  const std::optional<std::string_view> label = parser::exec_type_label(value);
  return label && word_.found_in(*label);
}

bool DescribedWord::found_in_source(std::string_view source) const {
  if (impossible_) return false;
  const char* at = source.data();
  const char* const end = at + source.size();
  // For example, "35=D|39=2" is read as "35=D" and then "39=2". A piece with no "=" is skipped,
  // and the last piece ends at the text's end rather than at a "|".
  while (at < end) {
    const auto* bar = static_cast<const char*>(std::memchr(at, '|', static_cast<std::size_t>(end - at)));
    const char* field_end = bar == nullptr ? end : bar;
    const std::string_view field(at, static_cast<std::size_t>(field_end - at));
    const std::size_t equals = field.find('=');
    if (equals != std::string_view::npos && found_in_field(field.substr(0, equals), field.substr(equals + 1))) {
      return true;
    }
    at = field_end + 1;
  }
  return false;
}

bool DescribedWord::found_in_record(const parser::FixMessage& message) const {
  // impossible_ is set only with the built-in vocabulary, so under any other vocabulary this never
  // returns early.
  if (impossible_) return false;
  if (word_.found_in(message.label)) return true;
  for (const parser::FixField& field : message.fields) {
    if (word_.found_in(field.value_description)) return true;
  }
  return false;
}

}  // namespace tagwright::query
