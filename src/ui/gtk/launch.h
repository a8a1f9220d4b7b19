#pragma once

// Starting the application: one window per launch configuration, each rendering the root
// component, and the GTK main loop for the rest of the process's life.
//
//   ui::WindowDescription window;
//   window.title = "Tagwright";
//   window.inner_size = {1280.0, 900.0};
//   ui::LaunchConfiguration configuration;
//   configuration.window = window;
//   ui::gtk::launch({configuration}, {}, App);
//
// The process is a GtkApplication: given an id and an `open` handler it takes files to open from
// its command line and from a desktop launcher, and each launch runs its own windows.

#include <functional>
#include <string>
#include <vector>

#include "ui/component.h"
#include "ui/launch_configuration.h"

namespace tagwright::ui::gtk {

// Values shared with the components of every window. The layer has no shared values: programs
// pass none, and the type holds none.
struct ContextValues {
  friend bool operator==(const ContextValues&, const ContextValues&) = default;
};

class HostWindow;

// What the program is on the desktop, beyond its windows. Every member may be left empty.
struct ApplicationDescription {
  // The application's name on the desktop, e.g. "org.example.Viewer".
  std::string id;
  // The files to open at start, as the command line names them (relative to the working
  // directory). They reach `open` once the windows are there.
  std::vector<std::string> files;
  // Each window once it is shown, before its page is ready: to add what the program does with
  // the window itself (keys, drops, title).
  std::function<void(HostWindow& window)> window_opened;
  // Files the application is asked to open: `files`, or a desktop launcher's. Paths of local
  // files, URIs of others. Called on the main loop once every window exists.
  std::function<void(const std::vector<std::string>& files)> open;
};

// Opens a window for each configuration (one default window when the list is empty), mounts
// `root` in each once its page is ready, and runs the main loop on the calling thread. Never
// returns: when the last window is closed, or the process is asked to stop (SIGTERM, SIGINT,
// SIGHUP), the windows and their web processes end and the process ends with status 0. Without a
// display it ends with status 1 and a message on standard error.
[[noreturn]] void launch(std::vector<LaunchConfiguration> configurations, ContextValues context, RootComponent root,
                         ApplicationDescription application = {});

}  // namespace tagwright::ui::gtk
