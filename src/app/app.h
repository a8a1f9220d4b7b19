#pragma once

#include "ui/ui.h"

namespace tagwright::app {

// The root view and owner of all state (AppState): the stylesheet, the toolbar ("Process",
// "Clear", "Sample data"), the text input for pasted FIX text, and the timeline and detail
// panels side by side. The timeline gets handles to the messages, the selection and its flag; the
// detail panel the selected message (shared, not copied) and the handle of its flag.
ui::Node render_app(const ui::NoProps& props);

class Desktop;
// App in a window linked to `desktop` (see desktop.h); null renders App alone.
ui::Node render_app_on_desktop(Desktop* desktop);

inline constexpr ui::Component<ui::NoProps> App{"Tagwright::app::App", render_app};

}  // namespace tagwright::app
