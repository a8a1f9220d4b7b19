#pragma once

// Standard input as the log (`tagwright -`, e.g. `ssh host tail -F engine.log | tagwright -`): read
// as a FIFO opened by name is, its bytes kept in an unnamed temporary file (logstore::LogFiles) and
// its rows shown as they arrive. A thread of its own waits for the pipe and has the window follow
// it at once when bytes arrive, rather than at the next look of the follow timer, and tells when
// the writer has closed it.

#include <string_view>

#include "app/app_state.h"

namespace tagwright::app {

// How the notice line and the title name it.
inline constexpr std::string_view STANDARD_INPUT_NAME = "standard input";

// Opens `fd` (standard input unless a test gives another) as the log, as open_log_files does, named
// STANDARD_INPUT_NAME. While bytes flow the notice says "Reading standard input: …" with the count
// so far; once the writer has closed it, "Standard input ended: …". A message cut mid-way shows
// once its end arrives (or, the pipe still, as a followed file's last message does). A regular file
// given as standard input is read and followed as an opened file is. A later load replaces it; the
// bytes that flow after are not read.
void read_standard_input(const AppState& state, int fd = 0);

}  // namespace tagwright::app
