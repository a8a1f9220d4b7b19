#pragma once

#include "app/app_state.h"
#include "ui/ui.h"

namespace tagwright::app {

struct ShownSessionViewProps {
  AppState state;
  friend bool operator==(const ShownSessionViewProps&, const ShownSessionViewProps&) = default;
};

// The session view while it is open, wired to its doings (session_analysis.h). It alone reads its
// figures, so their coming in renders this view and nothing else.
ui::Node render_shown_session_view(const ShownSessionViewProps& props);

inline constexpr ui::Component<ShownSessionViewProps> shown_session_view{"Tagwright::app::shown_session_view",
                                                                          render_shown_session_view};

}  // namespace tagwright::app
