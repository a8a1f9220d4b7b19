#include "components/common/grid_cell.h"

#include <string>

#include "components/common/visible_text.h"
#include "ui/tooltip_when_cut.h"

namespace tagwright::components::common {

namespace {

ui::Element cell() { return ui::el("span").attr("role", "gridcell"); }

}  // namespace

ui::Element clipped_cell(std::string_view text) {
  return ui::tooltip_when_cut(cell()).child(visible_text_node(text));
}

ui::Element wrapping_cell(std::string_view text, std::string_view more_classes) {
  ui::Element element = cell();
  element.cls(more_classes.empty() ? "cell-wrap" : "cell-wrap " + std::string(more_classes));
  element.child(visible_text_node(text));
  return element;
}

ui::Element badge_cell(std::string_view colour_class, std::string_view label) {
  ui::Element element = cell();
  element.child(ui::tooltip_when_cut(ui::el("span").cls("badge " + std::string(colour_class)))
                    .child(visible_text_node(label)));
  return element;
}

ui::Element column_header(std::string_view text) {
  return ui::el("span").attr("role", "columnheader").text(std::string(text));
}

}  // namespace tagwright::components::common
