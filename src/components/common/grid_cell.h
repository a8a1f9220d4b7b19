#pragma once

// The cells of the two tables, as a screen reader and the stylesheet see them: each is a
// gridcell; a cell the stylesheet cuts at its column's edge shows its whole text as a tooltip,
// only while the text is actually cut (ui/tooltip_when_cut.h). Message text is shown with
// its invisible format characters as marks (visible_text.h), and only ever as text nodes. A cell
// shows no more than format::SHOWN_CHARACTERS characters of its text: a longer one is cut there
// and followed by a span of class "more-characters" saying how many more it holds.

#include <string_view>

#include "format/shown_text.h"
#include "ui/ui.h"

namespace tagwright::components::common {

// A span cell holding `text` on one line, cut at its column with "…"; hovered while cut, its
// tooltip (title) is the text as the cell shows it, format characters as marks.
ui::Element clipped_cell(std::string_view text);
// A span cell holding `text` on one line, cut at its column with "…", whose tooltip is always
// `tooltip` (a value the cell does not show).
ui::Element cell_with_tooltip(std::string_view text, std::string_view tooltip);

// A span cell of class "cell-wrap" (then `more_classes`) holding `text`, which wraps within its
// column, a word too long for it broken anywhere, and so needs no tooltip.
ui::Element wrapping_cell(std::string_view text, std::string_view more_classes = {});
// The same for a text already shortened.
ui::Element wrapping_cell(const format::ShownText& text, std::string_view more_classes = {});

// A span cell holding a badge of class "badge " + colour_class with `label`; the badge is cut
// at the cell's edge with "…" and, hovered while cut, has the label as it shows it as its tooltip.
ui::Element badge_cell(std::string_view colour_class, std::string_view label);

// A heading cell of a table's header row.
ui::Element column_header(std::string_view text);

}  // namespace tagwright::components::common
