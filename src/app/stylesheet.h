#pragma once

#include <string_view>

namespace tagwright::app {

// The application's one CSS text: a dark theme for the root view, the toolbar, the text input and
// both panels. `App` puts it into the page as the text of a `style` element before everything else.
// It refers to no outside resource (no url(), no @import), so the page needs nothing but itself.
extern const std::string_view STYLESHEET;

}  // namespace tagwright::app
