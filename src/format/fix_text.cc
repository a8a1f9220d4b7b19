/*
 * Turns a message back into FIX text: every field in order as tag=value and SOH, with the bytes
 * unchanged.
 */
#include "format/fix_text.h"

namespace tagwright::format {

std::string fix_text(const parser::FixMessage& message) {
  std::string text;
  for (const parser::FixField& field : message.fields) {
    text.append(field.tag).append("=").append(field.value).push_back('\x01');
  }
  return text;
}

}  // namespace tagwright::format
