/*
 * Prints the message on standard error with a fixed prefix, then aborts.
 */
#include "ui/misuse.h"

#include <cstdio>
#include <cstdlib>

namespace tagwright::ui {

void misuse(std::string_view message) {
  // The precision in %.*s prints exactly the view's bytes, since a string_view need not end in a
  // NUL.
  std::fprintf(stderr, "tagwright ui: %.*s\n", static_cast<int>(message.size()), message.data());
  std::abort();
}

}  // namespace tagwright::ui
