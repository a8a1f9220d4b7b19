#pragma once

#include <cstddef>
#include <string>

namespace tagwright::format {

// A count as people read it: "36,231".
std::string with_thousands(std::size_t number);

}  // namespace tagwright::format
