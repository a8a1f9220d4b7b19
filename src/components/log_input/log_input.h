#pragma once

#include <cstddef>
#include <functional>
#include <string>

#include "ui/ui.h"

namespace tagwright::components::log_input {

// The text input's text and what editing it does. The functions are the same for the life of
// the input: props compare only what is shown.
struct LogInputProps {
  ui::Signal<std::string> text;
  // A paste longer than this many characters (UTF-16 code units, as the page counts them) does not
  // enter the input: it goes to load_large_paste.
  std::size_t large_paste_length = 0;

  std::function<void(const std::string&)> set_text{};
  std::function<void(std::string)> load_large_paste{};

  friend bool operator==(const LogInputProps& a, const LogInputProps& b) {
    return a.text == b.text && a.large_paste_length == b.large_paste_length;
  }
};

// The text input for pasted FIX text. It alone reads the input's text, so a keystroke renders
// only this small component, not the whole view.
ui::Node render_log_input(const LogInputProps& props);

inline constexpr ui::Component<LogInputProps> log_input{"Tagwright::components::log_input::log_input",
                                                        render_log_input};

}  // namespace tagwright::components::log_input
