#pragma once

// The toplevel window built from a window description and nothing else: the title, the content's
// size in logical pixels; position, decorations, resizability and the rest stay at GTK's and the
// window system's defaults.

#include <gtk/gtk.h>

#include "ui/launch_configuration.h"

namespace tagwright::ui::gtk {

// A new, not yet shown toplevel holding `content`. GTK owns it until it is destroyed.
GtkWindow* create_native_window(const WindowDescription& description, GtkWidget* content);

}  // namespace tagwright::ui::gtk
