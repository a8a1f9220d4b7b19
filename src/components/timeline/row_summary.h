#pragma once

#include "format/shown_text.h"
#include "parser/fix_message.h"

namespace tagwright::components::timeline {

// The timeline's Detail cell: the message's side, order quantity, symbol and text, in that order,
// the empty ones left out and the rest joined by two spaces ("BUY  10000  MSFT"). Nothing is
// trimmed; only a summary longer than format::SHOWN_CHARACTERS characters is cut there, without
// ever copying more of the message than is shown. A file written from it may keep more
// `characters`.
format::ShownText row_summary(const parser::FixMessage& message,
                              std::size_t characters = format::SHOWN_CHARACTERS);

}  // namespace tagwright::components::timeline
