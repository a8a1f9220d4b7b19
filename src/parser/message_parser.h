#pragma once

// Parses the messages of one log one chunk at a time, naming them as parse_messages
// would: with a richer vocabulary, a Logon's DefaultApplVerID (1137) holds for the
// chunks after it. For readers that cut the log themselves, such as a stream decoder.

#include <string_view>
#include <utility>

#include "dictionary/vocabulary.h"
#include "parser/fix_message.h"
#include "parser/message_builder.h"

namespace tagwright::parser {

class MessageParser {
 public:
  explicit MessageParser(const dictionary::Vocabulary& vocabulary = dictionary::built_in_vocabulary())
      : builder_(nullptr, vocabulary) {}

  // The chunk as parse_message reads it.
  FixMessage parse(std::string_view chunk) { return builder_.build(chunk); }
  // The same for the chunk of `size` bytes at the start of `text`, which the message keeps as its
  // text where it lies: a long chunk is never held twice.
  FixMessage parse(memory::MallocBytes text, std::size_t size) { return builder_.build(std::move(text), size); }

 private:
  detail::MessageBuilder builder_;
};

}  // namespace tagwright::parser
