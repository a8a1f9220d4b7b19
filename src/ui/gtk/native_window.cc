#include "ui/gtk/native_window.h"

#include <cmath>

namespace tagwright::ui::gtk {

GtkWindow* create_native_window(const WindowDescription& description, GtkWidget* content) {
  GtkWindow* window = GTK_WINDOW(gtk_window_new(GTK_WINDOW_TOPLEVEL));
  if (!description.title.empty()) gtk_window_set_title(window, description.title.c_str());
  // GTK measures in logical pixels already and scales by the monitor's factor. The default size
  // of a window is the size of its content: the frame is the window manager's.
  gtk_window_set_default_size(window, static_cast<int>(std::lround(description.inner_size.width)),
                              static_cast<int>(std::lround(description.inner_size.height)));
  gtk_container_add(GTK_CONTAINER(window), content);
  gtk_widget_grab_focus(content);
  return window;
}

}  // namespace tagwright::ui::gtk
