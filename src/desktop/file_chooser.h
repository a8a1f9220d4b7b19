#pragma once

// The desktop's file chooser, for logs to open and for dictionary files: the portal's where there
// is one, GTK's own otherwise. Several files may be chosen.

#include <functional>
#include <string>
#include <vector>

#include <gtk/gtk.h>

namespace tagwright::desktop {

// Shows the chooser over `parent` and returns at once. `chosen` gets the chosen files' paths, in
// the chooser's order, once the user accepts; it is not called when the chooser is cancelled.
void choose_log_files(GtkWindow* parent, std::function<void(std::vector<std::string> paths)> chosen);

// The same for QuickFIX data dictionary files; the chooser offers XML files first.
void choose_dictionary_files(GtkWindow* parent, std::function<void(std::vector<std::string> paths)> chosen);

}  // namespace tagwright::desktop
