#pragma once

// A record's text holds "|" where the log it was cut from has an SOH byte: the text is written
// once, with the replacement made as it is copied.

#include <cstddef>

namespace tagwright::parser::detail {

// Copies the `size` bytes at `in` to `out` (which must not overlap them), each SOH byte as "|".
void copy_soh_as_bar(const char* in, std::size_t size, char* out);

}  // namespace tagwright::parser::detail
