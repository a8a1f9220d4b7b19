#pragma once

#include <span>
#include <string_view>

namespace tagwright::cli {

// tagwright-decode [--json] [--dictionary standard|DICT]... [FILE...]: reads the files in order (standard input when
// there are none, or for "-") as one FIX log and writes every message to standard
// output, as raw text (messages separated by an empty line) or, with --json, as JSON
// Lines. Returns the exit status: 0 on success, 2 for a bad option or an unreadable
// file (named on standard error with the reason; nothing is written to standard
// output then), 1 when standard output cannot be written or, with --check (which prints
// only the messages whose BodyLength or CheckSum is wrong or missing), when any message
// failed a check.
int run_decode(std::span<const std::string_view> arguments);

}  // namespace tagwright::cli
