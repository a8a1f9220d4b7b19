#pragma once

#include <string_view>
#include <vector>

#include "dictionary/vocabulary.h"
#include "parser/fix_message.h"
#include "query/word_search.h"

namespace tagwright::query {

// Whether a message's label (its MsgType's name, or an execution label such as "Reject") or one
// of its values' descriptions ("Filled" for OrdStatus 2) holds a word, ASCII letters compared
// without case: what a bare word finds besides the message's own bytes.
//
// With the built-in vocabulary a row's text answers without parsing: the descriptions it could
// give are known up front, and each field of the text is named as the parser names it. A richer
// vocabulary names fields by the message's version, so its rows are asked through their records.
class DescribedWord {
 public:
  DescribedWord(std::string_view word, const dictionary::Vocabulary& vocabulary);

  // Whether no label or description can hold the word: then no message's does.
  bool impossible() const { return impossible_; }
  // Whether found_in_source answers for a row; else found_in_record must be asked.
  bool reads_source() const { return built_in_; }
  // `source`: a message's text with its fields separated by "|", as a row gives it. Built-in
  // vocabulary only.
  bool found_in_source(std::string_view source) const;
  // `message`: a parsed record, named by the vocabulary given.
  bool found_in_record(const parser::FixMessage& message) const;

 private:
  bool found_in_field(std::string_view tag, std::string_view value) const;

  WordSearch word_;
  bool built_in_ = false;
  bool impossible_ = false;
  // Built-in vocabulary: per text id, whether its text holds the word.
  std::vector<bool> described_;
};

}  // namespace tagwright::query
