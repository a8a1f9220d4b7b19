#pragma once

#include "app/app_state.h"
#include "ui/ui.h"

namespace tagwright::app {

struct LogInputProps {
  AppState state;
  friend bool operator==(const LogInputProps&, const LogInputProps&) = default;
};

// The text input for pasted FIX text. It alone reads the input's text, so a keystroke renders
// only this small component, not the whole view. A paste too large to edit is loaded directly.
ui::Node render_log_input(const LogInputProps& props);

inline constexpr ui::Component<LogInputProps> log_input{"Tagwright::app::log_input", render_log_input};

}  // namespace tagwright::app
