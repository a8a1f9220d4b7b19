#pragma once

#include <span>
#include <string_view>

namespace tagwright::cli {

// tagwright-decode: reads the files in order (standard input when there are none, or for "-") as
// one FIX log and writes every message to standard output, as raw text (messages separated by an
// empty line) or, with --json, as JSON Lines; the options and their help are in options.h.
// Returns the exit status: 0 on success, 2 for a refused option, an unreadable file or a
// dictionary that cannot be loaded (named on standard error with the reason; nothing is written
// to standard output then), 1 when standard output cannot be written or memory runs out, or,
// with --check, when any message failed a check. With --follow it runs until SIGINT or SIGTERM,
// prints the message still pending, then ends by that signal.
int run_decode(std::span<const std::string_view> arguments);

}  // namespace tagwright::cli
