#pragma once

// What the application's window does on the desktop beyond its page: Ctrl+O and "Open…" in the
// right-click menu show the file chooser, files dropped on the window are opened, opened files go
// to the desktop's recent files, the title names the open file, and Ctrl+Shift+C ("Copy as FIX"
// in the menu) puts the selected message's own text on the clipboard.

#include <memory>
#include <string>
#include <vector>

#include "app/desktop.h"
#include "ui/gtk/host_window.h"

namespace tagwright::desktop {

// Links `window`, whose root is app_on_desktop(desktop), with the desktop. Lives as long as the
// window.
void link_window(ui::gtk::HostWindow& window, std::shared_ptr<app::Desktop> desktop);

// Opens `paths` in the linked window (as Ctrl+O would once chosen): the regular files among
// them are added to the desktop's recent files.
void open_files(app::Desktop& desktop, std::vector<std::string> paths);

}  // namespace tagwright::desktop
