#pragma once

// Which standard dictionary answers for one message: its BeginString (8) names the version up to
// FIX 4.4; under FIXT.1.1 the application version comes from the message's ApplVerID (1128),
// else from the session's DefaultApplVerID (1137, sent in the Logon), else FIX 5.0 SP2.

#include <cstdint>
#include <optional>
#include <string_view>

#include "dictionary/fix_version.h"

namespace tagwright::dictionary {

// A session's DefaultApplVerID (1137) as a parsed record keeps it, in a few bits: none given, the
// code of a version with a standard dictionary ("2", FIX 4.0, up to "9", FIX 5.0 SP2: see
// version_code), or a value that names none. That is all message_version needs of it.
enum class ApplVerCode : std::uint8_t { none = 0, other = 15 };
inline constexpr unsigned APPL_VER_CODE_BITS = 4;

// The code of an application version (FIX 4.0 to 5.0 SP2): between none and other.
constexpr ApplVerCode version_code(FixVersion version) {
  return static_cast<ApplVerCode>(1 + static_cast<int>(version));
}
static_assert(static_cast<int>(version_code(FixVersion::fix50sp2)) < static_cast<int>(ApplVerCode::other));
static_assert(static_cast<unsigned>(ApplVerCode::other) < (1u << APPL_VER_CODE_BITS));

// The code of a DefaultApplVerID's value: none for an empty one.
ApplVerCode appl_ver_code(std::string_view default_appl_ver_id);

// The version a code names; std::nullopt for none and other.
std::optional<FixVersion> code_version(ApplVerCode code);

// std::nullopt when the BeginString, or an ApplVerID that is given, names no version with a
// standard dictionary: the built-in dictionary answers for such a message. Also accepts the
// BeginStrings "FIX.5.0", "FIX.5.0SP1" and "FIX.5.0SP2" that some logs write. Under FIXT.1.1
// without an ApplVerID: the session's DefaultApplVerID when it gives one (std::nullopt when it
// names no version), else FIX 5.0 SP2.
std::optional<FixVersion> message_version(std::string_view begin_string, std::string_view appl_ver_id,
                                          ApplVerCode default_appl_ver_id);

// Whether a message's ApplVerID (1128) can choose its version: only under FIXT.1.1. For any other
// BeginString message_version answers the same whatever the ApplVerID, so a reader need not look
// for one.
bool reads_appl_ver_id(std::string_view begin_string);

// The version an ApplVerID (1128) or DefaultApplVerID (1137) code names: "2" is FIX 4.0 up to
// "9", FIX 5.0 SP2.
std::optional<FixVersion> appl_ver_id_version(std::string_view appl_ver_id);

// The session-level messages that FIXT.1.1 defines itself (Heartbeat, TestRequest,
// ResendRequest, Reject, SequenceReset, Logout, Logon); every other type belongs to the
// application version.
bool is_session_message(std::string_view msg_type);

}  // namespace tagwright::dictionary
