#pragma once

#include <cstddef>
#include <string>

#include "app/app_state.h"

namespace tagwright::app {

// A paste longer than this many characters (UTF-16 code units, as the page counts them) is not put
// into the text input: WebKit's textarea needs seconds per keystroke for a text of many megabytes.
// It is loaded as a log at once instead. Up to this length a keystroke stays under 50 ms.
inline constexpr std::size_t LARGE_PASTE_LENGTH = 1'000'000;

// Loads a large pasted text as a log: parsed on a background thread (exactly as "Process" would
// parse it), then shown with nothing selected. The notice line says what happened, and shows the
// progress while the parse takes longer than a moment. Dropped when a later load (Process, Clear,
// Sample data, another paste) comes first. The text input is left as it is.
void load_pasted_log(const AppState& state, std::string text);

}  // namespace tagwright::app
