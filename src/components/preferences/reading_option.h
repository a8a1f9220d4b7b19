#pragma once

#include <functional>
#include <string>

#include "ui/ui.h"

namespace tagwright::components::preferences {

// One yes-or-no choice of how logs are read: a checkbox with its label and a line that says
// what it does.
struct ReadingOption {
  // Tells the options apart in the page: the checkbox is input.pref-option-NAME.
  std::string name;
  std::string label;
  std::string hint;
  bool on = false;
  std::function<void(bool on)> set;
};

ui::Node reading_option(const ReadingOption& option);

}  // namespace tagwright::components::preferences
