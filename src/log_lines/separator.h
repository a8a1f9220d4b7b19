#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tagwright::log_lines {

// The text people write between a pasted message's fields when it is not the SOH byte: "<SOH>",
// "[SOH]", "\001", ";", a tab, a blank, or any short text used the same way. Found as the text
// between "9=<digits>" and "35=" of the messages, and confirmed where it also follows the MsgType
// before the next "<digits>=": every message looked at (up to eight) must agree. None when the
// text holds no message or its messages disagree.
std::optional<std::string> detect_separator(std::string_view text);

// Whether the reader takes this separator as it is (SOH, "|", "^A", "\x01"), so reading with it
// changes nothing.
bool is_native_separator(std::string_view separator);

// The separator as the user reads it in a sentence: quoted as written ("<SOH>", ";", "\001"),
// except the separators that cannot be seen: "a tab", "a blank"; a tab, line break or other
// control byte inside a longer separator is written as its C escape ("\t", "\x1f").
std::string shown_separator(std::string_view separator);

// `text` with SOH in place of each `separator` that ends a field: one followed by "<digits>=",
// by a line break, or by the end of the text. A separator inside a value (a blank in a Text) stays.
std::string with_soh(std::string_view text, std::string_view separator);

}  // namespace tagwright::log_lines
