/*
 * Maps each FixVersion to its BeginString-style name. A value outside the enumeration falls
 * through the switch and gets an empty view.
 */
#include "dictionary/fix_version.h"

namespace tagwright::dictionary {

std::string_view version_name(FixVersion version) {
  switch (version) {
    case FixVersion::fix40: return "FIX.4.0";
    case FixVersion::fix41: return "FIX.4.1";
    case FixVersion::fix42: return "FIX.4.2";
    case FixVersion::fix43: return "FIX.4.3";
    case FixVersion::fix44: return "FIX.4.4";
    case FixVersion::fix50: return "FIX.5.0";
    case FixVersion::fix50sp1: return "FIX.5.0SP1";
    case FixVersion::fix50sp2: return "FIX.5.0SP2";
    case FixVersion::fixt11: return "FIXT.1.1";
  }
  return {};
}

}  // namespace tagwright::dictionary
