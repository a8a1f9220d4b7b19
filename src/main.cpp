// Tagwright: one window, "Tagwright", 1280 x 900 logical pixels, showing App. Everything else
// about the window is left to the toolkit; launch runs the main loop for the rest of the process.

#include "app/app.h"
#include "ui/gtk/launch.h"
#include "ui/launch_configuration.h"

int main() {
  tagwright::ui::LaunchConfiguration configuration;
  tagwright::ui::WindowDescription window;
  window.title = "Tagwright";
  window.inner_size = {1280.0, 900.0};
  configuration.window = window;
  tagwright::ui::gtk::launch({configuration}, {}, tagwright::app::App);
}
