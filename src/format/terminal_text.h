#pragma once

// Text from a log made safe to write to a terminal. A log may hold any byte, and a terminal
// acts on control characters: ESC starts sequences that set its title, clear it or write its
// clipboard, and in an 8-bit terminal the C1 bytes do the same on their own. So every control
// character but tab is written out as text instead:
//
//   C0 (0x00-0x1F but tab) and DEL (0x7F)          as \xNN, e.g. ESC as \x1b
//   C1 (U+0080-U+009F) written as UTF-8             as \u{NN}, e.g. U+009B as \u{9b}
//   a byte 0x80-0x9F not part of well-formed UTF-8  as \xNN
//
// Every other byte, other invalid UTF-8 too, is written as it is. A backslash is not escaped:
// the output is for reading, and a "\x1b" written in the log reads the same as an escaped ESC.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "parser/fix_message.h"

namespace tagwright::format {

// `text` appended to `out` with its control characters written out as above.
void append_terminal_text(std::string& out, std::string_view text);

// The message's raw text (see raw_text.h) with every text from the message or a dictionary
// written as append_terminal_text does. Whenever `out` has grown past `drain_size`, also in the
// middle of a long value, `drain` is called to write it out (and empty it), so a huge value is
// never held a second time.
void append_terminal_raw_text(std::string& out, const parser::FixMessage& message, std::size_t drain_size,
                              const std::function<void(std::string&)>& drain);

}  // namespace tagwright::format
