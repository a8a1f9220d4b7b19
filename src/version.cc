/*
 * Returns the TAGWRIGHT_VERSION value as the program's version string.
 */
#include "version.h"

namespace tagwright {

std::string_view version() { return TAGWRIGHT_VERSION; }

}  // namespace tagwright
