#pragma once

#include <string>

#include "parser/fix_message.h"

namespace tagwright::format {

// A message as FIX, ready for a ticket or a replay: its fields in order, each as "tag=value"
// followed by SOH, the tags and values exactly as the record holds them.
std::string fix_text(const parser::FixMessage& message);

}  // namespace tagwright::format
