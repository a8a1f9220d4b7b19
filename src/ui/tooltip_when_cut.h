#pragma once

// A cell that may be too narrow for its text: marked with this attribute (any value), the element
// has its text as its tooltip (title) only while the text is cut at its edge, and none while it
// fits. The page runtime decides, where the layout is known, whenever the pointer moves over the
// element.

#include <string>
#include <string_view>
#include <utility>

#include "ui/element.h"

namespace tagwright::ui {

inline constexpr std::string_view TOOLTIP_WHEN_CUT_ATTRIBUTE = "data-tooltip-when-cut";

inline Element&& tooltip_when_cut(Element&& element) {
  return std::move(element).attr(std::string(TOOLTIP_WHEN_CUT_ATTRIBUTE), "");
}

}  // namespace tagwright::ui
