#pragma once

// Questions about the timeline asked of the real page, as script expressions to evaluate.

#include <string>

#include "ui/page_script.h"

namespace tagwright::gui_test {

// Whether the row whose sender is `sender` is in the page and wholly inside the timeline's view.
std::string row_in_view(const std::string& sender) {
  return "(() => { const body = document.querySelector('.panel-timeline .tbl-body').getBoundingClientRect();"
         " const row = [...document.querySelectorAll('.panel-timeline .tbl-row')]"
         ".find(r => r.children[1].textContent === " + ui::js_template_literal(sender) + ");"
         " if (!row) return false; const r = row.getBoundingClientRect();"
         " return r.top >= body.top - 1 && r.bottom <= body.bottom + 1; })()";
}

}  // namespace tagwright::gui_test
