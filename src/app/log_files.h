#pragma once

// Opening log files in the window: the files are read and parsed on a background thread, in order,
// as one log (a message may run from one file into the next), and shown exactly as if their text
// had been pasted and processed. The text input keeps its own text.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "app/app_state.h"

namespace tagwright::app {

// Opens `paths` as one log. While they load, the notice line shows the progress and the panels
// what they showed; once loaded, the panels show the messages with nothing selected, the notice
// names the files, their size and message count, and `open_file` names them. A file that is
// missing, unreadable or a folder, or a log where no message begins (no "8=FIX" in it), leaves
// everything as it was but the notice, which names the file and the reason. A later load
// (Process, Clear, Sample data, a paste, another open) replaces it.
void open_log_files(const AppState& state, std::vector<std::string> paths);

// How the files are named on the notice line and in the title: the first file's name without its
// folder, and "+ N more" for the others.
std::string shown_file_name(const std::vector<std::string>& paths);

// The notice texts: "Opened engine.log: 10.2 MB, 36,231 messages.", "Reading engine.log,
// 50.0 MB … 40 %", "Loading engine.log, 50.0 MB … 40 %", "Cannot open /x/engine.log: No such file
// or directory." and "No FIX message in engine.log (1.2 MB)."
std::string opened_notice(std::string_view name, std::size_t bytes, std::size_t messages);
std::string reading_notice(std::string_view name, std::size_t bytes, double fraction);
std::string parsing_notice(std::string_view name, std::size_t bytes, double fraction);
std::string unreadable_notice(std::string_view path, std::string_view reason);
std::string no_message_notice(std::string_view name, std::size_t bytes);

// The window's title for what the panels show: "NAME — Tagwright" while a file is open,
// "Tagwright" otherwise.
std::string window_title(std::string_view open_file);

}  // namespace tagwright::app
