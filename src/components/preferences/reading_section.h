#pragma once

#include <functional>

#include "ui/ui.h"

namespace tagwright::components::preferences {

// The preferences' section "Reading": how logs are read from now on. "Read log lines": a line
// per message, the text before its "8=FIX" its prefix (receive time and direction).
ui::Node reading_section(bool read_log_lines, const std::function<void(bool)>& set_read_log_lines);

}  // namespace tagwright::components::preferences
