#pragma once

#include <string>

#include "parser/fix_message.h"

namespace tagwright::components::timeline {

// The timeline's Detail cell: the message's side, order quantity, symbol and text, in that order,
// the empty ones left out and the rest joined by two spaces ("BUY  10000  MSFT"). Nothing is trimmed.
std::string row_summary(const parser::FixMessage& message);

}  // namespace tagwright::components::timeline
