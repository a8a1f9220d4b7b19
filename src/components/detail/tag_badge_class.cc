/*
 * Maps a tag to its badge's colour class by scanning a fixed table of tags in order, falling back
 * to slate for anything not listed.
 */
#include "components/detail/tag_badge_class.h"

#include <array>
#include <utility>

#include "dictionary/tags.h"

namespace tagwright::components::detail {

namespace {

// The declared size, 16, must equal the number of entries. The scan returns at the first equal
// tag, so if a tag were listed twice, its first class would win.
constexpr std::array<std::pair<std::string_view, std::string_view>, 16> BADGE_BY_TAG = {{
    {tags::MSG_TYPE.text, "badge-orange"},
    {tags::SENDER_COMP_ID.text, "badge-blue"},
    {tags::TARGET_COMP_ID.text, "badge-blue"},
    {tags::SENDING_TIME.text, "badge-teal"},
    {tags::TRANSACT_TIME.text, "badge-teal"},
    {tags::SYMBOL.text, "badge-purple"},
    {tags::SECURITY_ID.text, "badge-purple"},
    {tags::SECURITY_ID_SOURCE.text, "badge-purple"},
    {tags::SIDE.text, "badge-green"},
    {tags::ORDER_QTY.text, "badge-green"},
    {tags::PRICE.text, "badge-green"},
    {tags::ORD_TYPE.text, "badge-green"},
    {tags::EXEC_TYPE.text, "badge-yellow"},
    {tags::ORD_STATUS.text, "badge-yellow"},
    {tags::ORDER_ID.text, "badge-yellow"},
    {tags::EXEC_ID.text, "badge-yellow"},
}};

}  // namespace

std::string_view tag_badge_class(std::string_view tag) {
  // The string_view comparison is byte for byte, so a tag written with a leading zero or a
  // trailing blank matches nothing and gets slate.
  for (const auto& [known, badge] : BADGE_BY_TAG) {
    if (known == tag) return badge;
  }
  // BeginString, BodyLength, CheckSum, MsgSeqNum and every tag not listed above.
  return "badge-slate";
}

}  // namespace tagwright::components::detail
