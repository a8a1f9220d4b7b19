#pragma once

#include <string_view>

namespace tagwright::ui {

// A component or the code building elements used the layer in a way it never allows (a hook
// outside a render, a refused tag): a fault in our code, not in any input. Prints what happened
// and aborts, also from inside a GTK callback, where an exception could not unwind.
[[noreturn]] void misuse(std::string_view message);

}  // namespace tagwright::ui
