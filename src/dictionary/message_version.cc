/*
 * Maps a message's BeginString, ApplVerID and the session's DefaultApplVerID code to the
 * FixVersion whose standard dictionary applies, and recognises session-level message types. find
 * scans the small constant tables in order. appl_ver_code and code_version convert between
 * ApplVerID strings and the compact ApplVerCode that version_code builds.
 */
#include "dictionary/message_version.h"

#include <utility>

namespace tagwright::dictionary {
namespace {

constexpr std::pair<std::string_view, FixVersion> BEGIN_STRINGS[] = {
    {"FIX.4.0", FixVersion::fix40},       {"FIX.4.1", FixVersion::fix41},
    {"FIX.4.2", FixVersion::fix42},       {"FIX.4.3", FixVersion::fix43},
    {"FIX.4.4", FixVersion::fix44},       {"FIX.5.0", FixVersion::fix50},
    {"FIX.5.0SP1", FixVersion::fix50sp1}, {"FIX.5.0SP2", FixVersion::fix50sp2},
};

constexpr std::pair<std::string_view, FixVersion> APPL_VER_IDS[] = {
    {"2", FixVersion::fix40}, {"3", FixVersion::fix41}, {"4", FixVersion::fix42},
    {"5", FixVersion::fix43}, {"6", FixVersion::fix44}, {"7", FixVersion::fix50},
    {"8", FixVersion::fix50sp1}, {"9", FixVersion::fix50sp2},
};

constexpr std::string_view FIXT_BEGIN_STRING = "FIXT.1.1";
constexpr std::string_view SESSION_MSG_TYPES[] = {"0", "1", "2", "3", "4", "5", "A"};

// Scans in order and returns the first entry whose string equals key exactly. No match, an empty
// key included, gives std::nullopt.
template <std::size_t N>
std::optional<FixVersion> find(const std::pair<std::string_view, FixVersion> (&table)[N], std::string_view key) {
  for (const auto& [name, version] : table) {
    if (name == key) return version;
  }
  return std::nullopt;
}

}  // namespace

std::optional<FixVersion> appl_ver_id_version(std::string_view appl_ver_id) { return find(APPL_VER_IDS, appl_ver_id); }

// A value that names no known version becomes other rather than none, so a session that sent an
// unknown DefaultApplVerID can be told apart from one that sent nothing: "7" gives
// version_code(FixVersion::fix50).
ApplVerCode appl_ver_code(std::string_view default_appl_ver_id) {
  if (default_appl_ver_id.empty()) return ApplVerCode::none;
  const std::optional<FixVersion> version = appl_ver_id_version(default_appl_ver_id);
  return version ? version_code(*version) : ApplVerCode::other;
}

std::optional<FixVersion> code_version(ApplVerCode code) {
  if (code == ApplVerCode::none || code == ApplVerCode::other) return std::nullopt;
  // Undoes version_code's offset of one: code 3 gives the FixVersion whose value is 2.
  return static_cast<FixVersion>(static_cast<int>(code) - 1);
}

bool reads_appl_ver_id(std::string_view begin_string) { return begin_string == FIXT_BEGIN_STRING; }

std::optional<FixVersion> message_version(std::string_view begin_string, std::string_view appl_ver_id,
                                          ApplVerCode default_appl_ver_id) {
  if (!reads_appl_ver_id(begin_string)) return find(BEGIN_STRINGS, begin_string);
  // An ApplVerID that is given but unknown yields std::nullopt and does not fall back to the
  // session default.
  if (!appl_ver_id.empty()) return appl_ver_id_version(appl_ver_id);
  if (default_appl_ver_id != ApplVerCode::none) return code_version(default_appl_ver_id);
  return FixVersion::fix50sp2;
}

bool is_session_message(std::string_view msg_type) {
  for (std::string_view session : SESSION_MSG_TYPES) {
    if (session == msg_type) return true;
  }
  return false;
}

}  // namespace tagwright::dictionary
