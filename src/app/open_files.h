#pragma once

// Opening log files in the window: the files are indexed on background threads, in order, as one
// log (a message may run from one file into the next), and their rows shown exactly as if their
// text had been pasted and processed, each parsed when it is shown. The first rows show while the
// rest is indexed. The text input keeps its own text.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "app/app_state.h"

namespace tagwright::app {

// Opens `paths` as one log. While they load, the notice line shows the progress; from the first
// rows on, the panels show the messages with nothing selected and `open_file` names the files;
// once loaded, the notice names them, their size and message count. A file that is
// missing, unreadable or a folder, or a log where no message begins (no "8=FIX" in it), leaves
// everything as it was but the notice, which names the file and the reason. A later load
// (Process, Clear, Sample data, a paste, another open) replaces it. A non-empty `name` names the
// log instead of its files (standard input, read by a name of its own).
void open_log_files(const AppState& state, std::vector<std::string> paths, std::string name = {});

// What the notice line says of the open log of `bytes` holding `rows` rows shown: "Opened NAME: …",
// or for standard input whether it still flows (standard_input_notice, standard_input_ended_notice).
std::string open_log_notice(const AppState& state, std::size_t bytes, std::size_t rows);

// Follows the open file, if any: what was appended since is shown (the timeline renders again for
// the new rows, the notice gives the new size and count), a last message still being written
// shows once the file has been still for about a second, and a file truncated or replaced is read
// again from its start, with a notice. The files are read on another thread, one refresh at a
// time (a call while one runs makes it look once more when it ends), and the panels change once
// it is done; a restart that reads for long shows its progress as opening does, and Escape stops
// it. The window calls it when the file changes and about every quarter of a second while one is
// open.
void follow_open_file(const AppState& state);

// Escape while a file is read (opened, or read again after a restart): the reading stops, the rows read so far stay shown, and the notice
// says where it stopped. Does nothing when no file is being read.
void stop_reading_files(const AppState& state);

// How the files are named on the notice line and in the title: the first file's name without its
// folder, and "+ N more" for the others.
std::string shown_file_name(const std::vector<std::string>& paths);

// The window's title for what the panels show: "NAME — Tagwright" while a file is open,
// "Tagwright" otherwise.
std::string window_title(std::string_view open_file);

}  // namespace tagwright::app
