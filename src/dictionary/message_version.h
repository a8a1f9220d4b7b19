#pragma once

// Which standard dictionary answers for one message: its BeginString (8) names the version up to
// FIX 4.4; under FIXT.1.1 the application version comes from the message's ApplVerID (1128),
// else from the session's DefaultApplVerID (1137, sent in the Logon), else FIX 5.0 SP2.

#include <optional>
#include <string_view>

#include "dictionary/fix_version.h"

namespace tagwright::dictionary {

// std::nullopt when the BeginString, or an ApplVerID that is given, names no version with a
// standard dictionary: the built-in dictionary answers for such a message. Also accepts the
// BeginStrings "FIX.5.0", "FIX.5.0SP1" and "FIX.5.0SP2" that some logs write.
std::optional<FixVersion> message_version(std::string_view begin_string, std::string_view appl_ver_id,
                                          std::string_view default_appl_ver_id);

// The version an ApplVerID (1128) or DefaultApplVerID (1137) code names: "2" is FIX 4.0 up to
// "9", FIX 5.0 SP2.
std::optional<FixVersion> appl_ver_id_version(std::string_view appl_ver_id);

// The session-level messages that FIXT.1.1 defines itself (Heartbeat, TestRequest,
// ResendRequest, Reject, SequenceReset, Logout, Logon); every other type belongs to the
// application version.
bool is_session_message(std::string_view msg_type);

}  // namespace tagwright::dictionary
