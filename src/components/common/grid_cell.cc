/*
 * Builds the gridcell spans of the tables. Each cell's text is shortened by format::shown_text and
 * rendered by shown_text_nodes, which turns format characters into marks and appends a
 * more-characters note after shortened text. The builders differ in how a cut is handled: a
 * tooltip only while the stylesheet cuts the cell, a fixed title, wrapping, or a cut badge.
 */
#include "components/common/grid_cell.h"

#include <string>

#include "components/common/visible_text.h"
#include "ui/tooltip_when_cut.h"

namespace tagwright::components::common {

namespace {

ui::Element cell() { return ui::el("span").attr("role", "gridcell"); }

// The shown characters, then the note of what was left out.
ui::Node shown_text_nodes(const format::ShownText& shown) {
  if (!shown.shortened()) return visible_text_node(shown.text);
  return ui::fragment(visible_text_node(shown.text),
                      ui::el("span").cls("more-characters").text(format::more_characters_note(shown.more_characters)));
}

}  // namespace

ui::Element clipped_cell(std::string_view text) {
  return ui::tooltip_when_cut(cell()).child(shown_text_nodes(format::shown_text(text)));
}

ui::Element cell_with_tooltip(std::string_view text, std::string_view tooltip) {
  // The tooltip is shortened like the text, but as a plain title attribute its format characters
  // are not turned into marks.
  return cell().attr("title", format::shown_text(tooltip).text).child(shown_text_nodes(format::shown_text(text)));
}

ui::Element wrapping_cell(const format::ShownText& text, std::string_view more_classes) {
  ui::Element element = cell();
  // With no extra classes the class is just "cell-wrap", with no trailing space.
  element.cls(more_classes.empty() ? "cell-wrap" : "cell-wrap " + std::string(more_classes));
  element.child(shown_text_nodes(text));
  return element;
}

ui::Element wrapping_cell(std::string_view text, std::string_view more_classes) {
  return wrapping_cell(format::shown_text(text), more_classes);
}

ui::Element badge_cell(std::string_view colour_class, std::string_view label) {
  ui::Element element = cell();
  element.child(ui::tooltip_when_cut(ui::el("span").cls("badge " + std::string(colour_class)))
                    .child(shown_text_nodes(format::shown_text(label))));
  return element;
}

ui::Element column_header(std::string_view text) {
  return ui::el("span").attr("role", "columnheader").text(std::string(text));
}

}  // namespace tagwright::components::common
