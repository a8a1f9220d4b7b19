#pragma once

// The desktop's file chooser, for logs to open and for dictionary files: the portal's where there
// is one, GTK's own otherwise. Several files may be chosen. And GTK's save dialog for an export.

#include <functional>
#include <string>
#include <vector>

#include <gtk/gtk.h>

#include "app/export_rows.h"

namespace tagwright::desktop {

// Shows the chooser over `parent` and returns at once. `chosen` gets the chosen files' paths, in
// the chooser's order, once the user accepts; it is not called when the chooser is cancelled.
void choose_log_files(GtkWindow* parent, std::function<void(std::vector<std::string> paths)> chosen);

// The same for QuickFIX data dictionary files; the chooser offers XML files first.
void choose_dictionary_files(GtkWindow* parent, std::function<void(std::vector<std::string> paths)> chosen);

// The save dialog of "Export…", starting at `suggested` (a path, or a bare name), with a choice of
// CSV and JSON Lines (the file name's extension follows it) and a field for the tags to add as CSV
// columns, which starts with `tags` (the last ones asked for). `chosen` gets the file, the format
// (the name's extension decides when it is .csv, .jsonl or .json, else the choice) and the tags
// typed, once the user accepts; it is not called when the dialog is cancelled.
void choose_export_file(GtkWindow* parent, const std::string& suggested, const std::string& tags,
                        std::function<void(app::ExportRequest request, std::string tags)> chosen);

}  // namespace tagwright::desktop
