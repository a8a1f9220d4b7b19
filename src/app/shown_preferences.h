#pragma once

#include "app/app_state.h"
#include "ui/ui.h"

namespace tagwright::app {

class Desktop;

struct ShownPreferencesProps {
  AppState state;
  // The window that shows the chooser of dictionary files; null: none (Add does nothing).
  Desktop* desktop = nullptr;
  friend bool operator==(const ShownPreferencesProps&, const ShownPreferencesProps&) = default;
};

// The preferences while they are open, wired to their doings (preferences.h). It alone reads
// their state, so a change of dictionaries renders this view and what the new vocabulary names,
// not the whole view.
ui::Node render_shown_preferences(const ShownPreferencesProps& props);

inline constexpr ui::Component<ShownPreferencesProps> shown_preferences{"Tagwright::app::shown_preferences",
                                                                        render_shown_preferences};

}  // namespace tagwright::app
