#pragma once

#include <string_view>

namespace tagwright {

// The release this build was made from, as "major.minor.patch".
std::string_view version();

}  // namespace tagwright
