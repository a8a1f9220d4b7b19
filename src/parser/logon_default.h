#pragma once

// How a log's messages learn their session's DefaultApplVerID (1137): a Logon (35=A) that gives
// one sets it for the messages after it, up to the next Logon that gives one. Every reader that
// follows a log (parse_messages, the stream decoder, the file index) asks this of each message.

#include <optional>

#include "dictionary/message_version.h"
#include "parser/fix_message.h"

namespace tagwright::parser {

// The DefaultApplVerID `message` sets for the messages after it: when it is a Logon, its last
// DefaultApplVerID field unless that is empty; otherwise none (the one in force stays).
std::optional<dictionary::ApplVerCode> logon_default_appl_ver_id(const FixMessage& message);

}  // namespace tagwright::parser
