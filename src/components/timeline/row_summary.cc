#include "components/timeline/row_summary.h"

#include <string_view>

namespace tagwright::components::timeline {

std::string row_summary(const parser::FixMessage& message) {
  std::string summary;
  for (std::string_view part : {message.side, message.order_qty, message.symbol, message.text}) {
    if (part.empty()) continue;
    if (!summary.empty()) summary += "  ";
    summary += part;
  }
  return summary;
}

}  // namespace tagwright::components::timeline
