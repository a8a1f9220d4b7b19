#pragma once

#include <cstddef>
#include <functional>
#include <string_view>
#include <vector>

#include "dictionary/vocabulary.h"
#include "parser/fix_message.h"

namespace tagwright::parser {

// Cuts a FIX log into messages and parses each one (see parse_message).
//
// 1. Delimiters: the SOH byte, the four characters "\x01" and the two characters "^A"
//    all become "|".
// 2. Chunks: the text is cut at every "8=FIX" (case-sensitive) except one that ends a
//    longer tag, that is, one that follows "|" and one or more ASCII digits, as in
//    "|58=FIXED" or "|448=FIXFIRM". Each piece between cuts is trimmed of Unicode
//    whitespace; an empty piece is skipped; any other becomes the chunk "8=FIX"
//    followed by the trimmed piece. The text before the first cut counts as a piece
//    too.
// 3. A text made only of "8=FIX" and whitespace gives one chunk: the whole text.
//
// One message per chunk, in order. Any input is accepted, in one linear pass; a blank
// one gives no messages.
//
// The messages' texts and field records share a few large regions of memory, freed
// when the last message that uses them goes: a message moved out of the result stays
// valid on its own, and a copy has memory of its own.
std::vector<FixMessage> parse_messages(std::string_view log);

// The same, for a long log parsed where someone waits: `progress` is told how many bytes of the
// log are done about every `step` bytes; when it returns false the parse stops and returns the
// messages so far.
std::vector<FixMessage> parse_messages(std::string_view log, const std::function<bool(std::size_t done)>& progress,
                                       std::size_t step = 1 << 20);

// Both, with the fields named by `vocabulary` (the ones above use the built-in one). A
// Logon's DefaultApplVerID (1137) holds for the messages after it, up to the next Logon
// that gives one (see logon_default.h); each record keeps the one it was named under.
std::vector<FixMessage> parse_messages(std::string_view log, const dictionary::Vocabulary& vocabulary);
std::vector<FixMessage> parse_messages(std::string_view log, const dictionary::Vocabulary& vocabulary,
                                       const std::function<bool(std::size_t done)>& progress,
                                       std::size_t step = 1 << 20);

}  // namespace tagwright::parser
