/*
 * Reads the DefaultApplVerID that a Logon message sets by scanning every field of that message.
 */
#include "parser/logon_default.h"

#include <string_view>

#include "dictionary/tags.h"

namespace tagwright::parser {

namespace {
constexpr std::string_view LOGON_MSG_TYPE = "A";
}  // namespace

std::optional<dictionary::ApplVerCode> logon_default_appl_ver_id(const FixMessage& message) {
  if (message.msg_type != LOGON_MSG_TYPE) return std::nullopt;
  std::string_view value;
  for (const FixField& field : message.fields) {
    // No break here, so a repeated tag leaves its last value, and an empty last occurrence gives
    // nothing even after a non-empty one.
    if (field.tag == tags::DEFAULT_APPL_VER_ID.text) value = field.value;
  }
  if (value.empty()) return std::nullopt;
  return dictionary::appl_ver_code(value);
}

}  // namespace tagwright::parser
