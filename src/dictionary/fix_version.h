#pragma once

// The FIX versions that have a standard dictionary, and how a message's version is
// read from its BeginString (8), ApplVerID (1128) and its session's DefaultApplVerID
// (1137, from the Logon).

#include <optional>
#include <string_view>

namespace tagwright::dictionary {

enum class FixVersion {
  fix40,
  fix41,
  fix42,
  fix43,
  fix44,
  fix50,
  fix50sp1,
  fix50sp2,
  fixt11,  // the session layer of FIX 5.0 and later: header, trailer, administrative messages
};

inline constexpr int FIX_VERSION_COUNT = 9;

// "FIX.4.4", "FIX.5.0SP2", "FIXT.1.1".
std::string_view version_name(FixVersion version);

}  // namespace tagwright::dictionary
