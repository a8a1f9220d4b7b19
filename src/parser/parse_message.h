#pragma once

#include <string_view>

#include "dictionary/message_version.h"
#include "dictionary/vocabulary.h"
#include "parser/fix_message.h"

namespace tagwright::parser {

// Reads one message chunk (normally a text beginning with "8=FIX" whose fields are
// separated by "|") into a FixMessage.
//
// The chunk is split at every "|"; each piece is trimmed of whitespace at both ends;
// an empty piece or one without "=" is skipped; otherwise the text before the first
// "=" is the tag and the rest the value, neither trimmed again. Every field gets its
// dictionary name and value description. The summary members follow the tags 52, 49,
// 56, 35, 11, 54, 38, 55, 58 and 150 in text order, so the last occurrence wins.
// Nothing is checked (BodyLength, CheckSum, required tags, order) and nothing fails.
FixMessage parse_message(std::string_view chunk);

// The same, its fields named by `vocabulary`; `default_appl_ver_id` is the DefaultApplVerID
// (1137) in force for the chunk (see logon_default.h), when the caller knows it. The built-in
// vocabulary names every version alike and keeps none.
FixMessage parse_message(std::string_view chunk, const dictionary::Vocabulary& vocabulary,
                         dictionary::ApplVerCode default_appl_ver_id = dictionary::ApplVerCode::none);

}  // namespace tagwright::parser
