#pragma once

// The dictionaries that answer for one parsed message, and the answers of such a list: the
// first dictionary that defines a tag, group or message type wins.

#include <span>
#include <string_view>
#include <vector>

#include "dictionary/fix_dictionary.h"
#include "dictionary/vocabulary.h"
#include "parser/fix_message.h"

namespace tagwright::checks {

using DictionaryList = std::span<const dictionary::FixDictionary* const>;

// What `vocabulary` asks for `message`, from its BeginString (8), ApplVerID (1128) and MsgType
// (35), and the session's DefaultApplVerID (1137) that its record keeps. Empty for the built-in
// vocabulary.
std::vector<const dictionary::FixDictionary*> message_dictionaries(const dictionary::Vocabulary& vocabulary,
                                                                   const parser::FixMessage& message);

// A tag text as written in a message ("453", "7001") as its number, as the vocabularies read it
// (dictionary::chain_tag_number): decimal digits, no sign, no blanks, no leading zero, at most nine digits;
// NO_TAG_NUMBER for any other text.
inline constexpr int NO_TAG_NUMBER = dictionary::NOT_A_TAG_KEY;
int tag_number(std::string_view tag);

// The first definition in `dictionaries`; nullptr when none defines it.
const dictionary::GroupDefinition* find_group(DictionaryList dictionaries, int count_tag);
const dictionary::MessageDefinition* find_message(DictionaryList dictionaries, std::string_view msg_type);

// The other delimiters of the dictionary that defines the group (see find_group).
const std::vector<int>& find_other_delimiters(DictionaryList dictionaries, int count_tag);

// The tag's name from the first dictionary that names it, else the built-in name ("Unknown"
// when no one knows the tag).
std::string_view find_field_name(DictionaryList dictionaries, int tag);

}  // namespace tagwright::checks
