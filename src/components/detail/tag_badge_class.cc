#include "components/detail/tag_badge_class.h"

#include <array>
#include <utility>

namespace tagwright::components::detail {

namespace {

constexpr std::array<std::pair<std::string_view, std::string_view>, 16> BADGE_BY_TAG = {{
    {"35", "badge-orange"},   // MsgType
    {"49", "badge-blue"},     // SenderCompID
    {"56", "badge-blue"},     // TargetCompID
    {"52", "badge-teal"},     // SendingTime
    {"60", "badge-teal"},     // TransactTime
    {"55", "badge-purple"},   // Symbol
    {"48", "badge-purple"},   // SecurityID
    {"22", "badge-purple"},   // SecurityIDSource
    {"54", "badge-green"},    // Side
    {"38", "badge-green"},    // OrderQty
    {"44", "badge-green"},    // Price
    {"40", "badge-green"},    // OrdType
    {"150", "badge-yellow"},  // ExecType
    {"39", "badge-yellow"},   // OrdStatus
    {"37", "badge-yellow"},   // OrderID
    {"17", "badge-yellow"},   // ExecID
}};

}  // namespace

std::string_view tag_badge_class(std::string_view tag) {
  for (const auto& [known, badge] : BADGE_BY_TAG) {
    if (known == tag) return badge;
  }
  // BeginString, BodyLength, CheckSum, MsgSeqNum and every tag not listed above.
  return "badge-slate";
}

}  // namespace tagwright::components::detail
