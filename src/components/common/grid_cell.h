#pragma once

// The cells of the two tables, as a screen reader and the stylesheet see them: each is a
// gridcell; a cell whose text the stylesheet clips at its column carries the whole text as its
// tooltip. Message text is shown with its invisible format characters as marks (visible_text.h),
// the tooltip included, and only ever as text nodes.

#include <string_view>

#include "ui/ui.h"

namespace tagwright::components::common {

// A span cell holding `text`, clipped at its column; the tooltip (title) is the text in its
// visible form, left out when the text is empty.
ui::Element clipped_cell(std::string_view text);

// A span cell holding `text`, which wraps within its column and needs no tooltip.
ui::Element wrapping_cell(std::string_view text);

// A span cell holding a badge of class "badge " + colour_class with `label`; the cell clips the
// badge, and the label in its visible form is the tooltip.
ui::Element badge_cell(std::string_view colour_class, std::string_view label);

// A heading cell of a table's header row.
ui::Element column_header(std::string_view text);

}  // namespace tagwright::components::common
