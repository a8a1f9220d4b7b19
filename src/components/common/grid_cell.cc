#include "components/common/grid_cell.h"

#include <string>

#include "components/common/visible_text.h"

namespace tagwright::components::common {

namespace {

ui::Element cell() { return ui::el("span").attr("role", "gridcell"); }

void add_tooltip(ui::Element& element, std::string_view text) {
  if (!text.empty()) element.attr("title", visible_text(text));
}

}  // namespace

ui::Element clipped_cell(std::string_view text) {
  ui::Element element = cell();
  add_tooltip(element, text);
  element.child(visible_text_node(text));
  return element;
}

ui::Element wrapping_cell(std::string_view text) {
  ui::Element element = cell();
  element.child(visible_text_node(text));
  return element;
}

ui::Element badge_cell(std::string_view colour_class, std::string_view label) {
  ui::Element element = cell();
  add_tooltip(element, label);
  element.child(ui::el("span").cls("badge " + std::string(colour_class)).child(visible_text_node(label)));
  return element;
}

ui::Element column_header(std::string_view text) {
  return ui::el("span").attr("role", "columnheader").text(std::string(text));
}

}  // namespace tagwright::components::common
