#pragma once

// The page runtime: the script of ours that applies edit batches in the page and forwards events
// back. Its source is src/ui/page_runtime.js, embedded into the binary when it is built.

#include <string_view>

namespace tagwright::ui {

std::string_view page_runtime_script();

}  // namespace tagwright::ui
