#pragma once

#include "format/shown_text.h"
#include "parser/fix_message.h"

namespace tagwright::components::timeline {

// The timeline's Detail cell: the message's side, order quantity, symbol and text, in that order,
// the empty ones left out and the rest joined by two spaces ("BUY  10000  MSFT"). Nothing is
// trimmed; only a summary longer than format::SHOWN_CHARACTERS characters is cut there, without
// ever copying more of the message than is shown.
format::ShownText row_summary(const parser::FixMessage& message);

}  // namespace tagwright::components::timeline
