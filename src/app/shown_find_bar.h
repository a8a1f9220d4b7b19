#pragma once

#include "app/app_state.h"
#include "ui/ui.h"

namespace tagwright::app {

struct ShownFindBarProps {
  AppState state;
  friend bool operator==(const ShownFindBarProps&, const ShownFindBarProps&) = default;
};

// The find bar while it is open, wired to the find's doings (find.h). It alone reads the find's
// state and the selection it counts from, so a keystroke in the query or a search's progress
// renders only this small component, not the whole view.
ui::Node render_shown_find_bar(const ShownFindBarProps& props);

inline constexpr ui::Component<ShownFindBarProps> shown_find_bar{"Tagwright::app::shown_find_bar",
                                                                  render_shown_find_bar};

}  // namespace tagwright::app
