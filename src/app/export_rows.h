#pragma once

// "Export…" (the right-click menu, Ctrl+Shift+E): the rows the timeline shows now, after " Skip
// heartbeats" and "Only matches", written to a file as CSV (the timeline's columns, then the tags
// asked for: what tagwright-decode --csv writes) or as JSON Lines (what tagwright-decode --json
// writes). The rows are read and written off the UI thread in short steps, the file streamed as it
// goes; the notice line shows how far it has come and what came of it. The file takes its name
// only once it is whole: a failure, or Escape, leaves nothing behind.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "app/app_state.h"

namespace tagwright::app {

enum class ExportFormat { csv, json_lines };

struct ExportRequest {
  // The file to write; replaced when it exists.
  std::string path;
  ExportFormat format = ExportFormat::csv;
  // CSV: the tags whose values follow the timeline's columns ("38", "44").
  std::vector<std::string> tags;
};

// The tags a user listed ("38 44, 39"): the numbers separated by blanks or commas; what is not a
// tag number is left out.
std::vector<std::string> export_tags(std::string_view listed);

// Starts writing the rows shown now to `request.path`, stopping an export under way first.
void export_shown_rows(const AppState& state, ExportRequest request);
// Escape: an export under way stops, and nothing is written.
void stop_export(const AppState& state);

// The notice line during and after an export: "Exporting 40 % …", "Exported 12,345 rows to
// engine.csv.", "Cannot export to /x/y.csv: Permission denied." and "Export stopped: nothing was
// written."
std::string exporting_notice(double fraction);
std::string exported_notice(std::size_t rows, std::string_view path);
std::string export_failed_notice(std::string_view path, std::string_view reason);
std::string export_stopped_notice();

}  // namespace tagwright::app
