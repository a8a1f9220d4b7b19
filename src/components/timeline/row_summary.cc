/*
 * Builds the Detail text from four message fields and cuts it to `characters`.
 */
#include "components/timeline/row_summary.h"

#include <string_view>
#include <vector>

namespace tagwright::components::timeline {

format::ShownText row_summary(const parser::FixMessage& message, std::size_t characters) {
  std::vector<std::string_view> pieces;
  for (std::string_view part : {message.side, message.order_qty, message.symbol, message.text}) {
    if (part.empty()) continue;
    // The separator goes only between non-empty parts, so a missing field leaves no double gap.
    if (!pieces.empty()) pieces.push_back("  ");
    pieces.push_back(part);
  }
  return format::shown_text(pieces, characters);
}

}  // namespace tagwright::components::timeline
