#pragma once

#include <string_view>

#include "ui/ui.h"

namespace tagwright::app {

// The application's one CSS text: a dark theme for the root view, the toolbar, the text input and
// both panels. `App` puts it into the page as the text of a `style` element before everything else.
// It refers to no outside resource (no url(), no @import), so the page needs nothing but itself.
//
// The text is stylesheet.css beside this header, embedded when the program is built. Rules that set
// the same property with equal weight rely on their order: later wins (for instance .btn-copy's
// padding over .btn's). Keep the order when editing. .root is exactly as tall as the window
// (height as well as min-height): the panels then get the height left over, and each table body is
// its own scroll container. Without it a long list grows the page instead, the table body's
// viewport becomes the whole list, and every row of a large log would be laid out at once.
extern const std::string_view STYLESHEET;

// The `style` element holding STYLESHEET. It takes no props and reads no value, so it renders
// once: App's later renders neither build nor compare the text again.
ui::Node render_stylesheet_element(const ui::NoProps& props);

inline constexpr ui::Component<ui::NoProps> stylesheet_element{"Tagwright::app::stylesheet_element",
                                                               render_stylesheet_element};

}  // namespace tagwright::app
