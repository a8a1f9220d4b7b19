#pragma once

// A deliberately plain reading of a FIX log, written the way the rule reads in words, for tests
// and fuzz targets to hold parse_messages against: every delimiter (the SOH byte, the four
// characters "\x01", the two characters "^A") is replaced by "|" over the whole text; the text is
// cut at each "8=FIX" that does not end a longer tag ("|" and digits before it, as in "|58=FIX");
// each piece is trimmed of Unicode whitespace, decoded one code point at a time; every non-blank
// piece is read by parse_message with "8=FIX" put back in front of it. A text made only of
// "8=FIX" and whitespace is one message: the whole text. With a richer vocabulary, each Logon's
// DefaultApplVerID holds for the messages after it.
//
// It shares nothing with parse_messages but parse_message, which reads one chunk.

#include <string>
#include <string_view>
#include <vector>

#include "dictionary/vocabulary.h"
#include "parser/fix_message.h"

namespace tagwright::test_support {

// The chunks the log is cut into, each "8=FIX" followed by its trimmed piece, delimiters as "|".
std::vector<std::string> reference_chunks(std::string_view log);

// The messages of those chunks, named by `vocabulary`.
std::vector<parser::FixMessage> reference_messages(
    std::string_view log, const dictionary::Vocabulary& vocabulary = dictionary::built_in_vocabulary());

// Where two records differ, member by member (the text, every field with its names, the
// vocabulary, the session default, each summary member), or empty when they hold the same.
std::string record_difference(const parser::FixMessage& actual, const parser::FixMessage& expected);

}  // namespace tagwright::test_support
