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

#include <vector>

#include "ui/component.h"
#include "ui/launch_configuration.h"

namespace tagwright::ui::gtk {

// Values shared with the components of every window. The layer has no shared values: programs
// pass none, and the type holds none.
struct ContextValues {
  friend bool operator==(const ContextValues&, const ContextValues&) = default;
};

// Opens a window for each configuration (one default window when the list is empty), mounts
// `root` in each once its page is ready, and runs the main loop on the calling thread. Never
// returns: when the last window is closed the process ends with status 0. Without a display it
// ends with status 1 and a message on standard error.
[[noreturn]] void launch(std::vector<LaunchConfiguration> configurations, ContextValues context, RootComponent root);

}  // namespace tagwright::ui::gtk
