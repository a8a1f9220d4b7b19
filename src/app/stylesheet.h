#pragma once

#include <string_view>

#include "ui/ui.h"

namespace tagwright::app {

// The application's one CSS text: a dark theme for the root view, the toolbar, the text input and
// both panels. `App` puts it into the page as the text of a `style` element before everything else.
// It refers to no outside resource (no url(), no @import), so the page needs nothing but itself.
extern const std::string_view STYLESHEET;

// The `style` element holding STYLESHEET. It takes no props and reads no value, so it renders
// once: App's later renders neither build nor compare the text again.
ui::Node render_stylesheet_element(const ui::NoProps& props);

inline constexpr ui::Component<ui::NoProps> stylesheet_element{"Tagwright::app::stylesheet_element",
                                                               render_stylesheet_element};

}  // namespace tagwright::app
