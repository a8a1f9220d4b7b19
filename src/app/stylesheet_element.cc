/*
 * Renders the style element whose text is a copy of STYLESHEET.
 */
#include "app/stylesheet.h"

#include <string>

namespace tagwright::app {

ui::Node render_stylesheet_element(const ui::NoProps&) { return ui::el("style").text(std::string(STYLESHEET)); }

}  // namespace tagwright::app
