#pragma once

// Scripts the host hands to the page, built from arbitrary texts. Every text travels inside a
// JavaScript template literal, escaped so that the page receives exactly the text it was given
// and nothing in it can run as script. Texts are UTF-8, as every text that came from the page is:
// WebKit drops a whole script that is not valid UTF-8 without a word.

#include <string>
#include <string_view>

namespace tagwright::ui {

// `text` as a JavaScript template literal, backticks included. Escapes, in this order: backslash
// (it would start an escape), backtick (it would end the literal), dollar (it would open a `${`
// substitution), and carriage return, written as \r because a raw CR or CRLF inside a template
// literal reaches the page as a lone LF.
std::string js_template_literal(std::string_view text);

// A script that puts `text` on the system clipboard through navigator.clipboard.writeText.
// Its promise is not awaited: the write completes in the page on its own.
std::string clipboard_write_script(std::string_view text);

// A script that hands one edit batch (its JSON text) to the page runtime. The JSON travels as a
// string and is parsed in the page, since a large object literal would overflow the script parser.
std::string apply_batch_script(std::string_view batch_json);

}  // namespace tagwright::ui
