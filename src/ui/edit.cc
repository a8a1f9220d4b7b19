/*
 * Gives each EventType the name of the page event it stands for, looked up by a scan of a fixed
 * table.
 */
#include "ui/edit.h"

#include <array>
#include <utility>

namespace tagwright::ui {

namespace {
constexpr std::array<std::pair<EventType, std::string_view>, 7> EVENT_NAMES = {{
    {EventType::click, "click"},
    {EventType::input, "input"},
    {EventType::change, "change"},
    {EventType::scroll, "scroll"},
    {EventType::keydown, "keydown"},
    {EventType::paste, "paste"},
    {EventType::contextmenu, "contextmenu"},
}};
}  // namespace

std::string_view event_name(EventType type) {
  for (const auto& [event, name] : EVENT_NAMES) {
    if (event == type) return name;
  }
  // Reached only by a type missing from the table, which gets an empty view.
  return {};
}

}  // namespace tagwright::ui
