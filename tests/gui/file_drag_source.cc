/*
 * Opens a small toplevel window whose labelled event box offers one URI as text/uri-list for a
 * copy drag, and waits until that window is shown. drag_to presses the real pointer at handle(),
 * moves it in ten steps to the target and releases it there. When the drop site asks for the data,
 * on_drag_data_get answers with uri_ through the `this` pointer it was given, so the object must
 * outlive the drag. The destructor destroys the window.
 */
#include "file_drag_source.h"

#include <gtest/gtest.h>

#include <vector>

#include "main_loop.h"
#include "window_driver.h"

namespace tagwright::gui_test {

FileDragSource::FileDragSource(std::string uri) : uri_(std::move(uri)) {
  window_ = GTK_WINDOW(gtk_window_new(GTK_WINDOW_TOPLEVEL));
  // A label has no window of its own to take button presses, so the event box is the drag source.
  GtkWidget* box = gtk_event_box_new();
  gtk_container_add(GTK_CONTAINER(box), gtk_label_new("drag me"));
  gtk_container_add(GTK_CONTAINER(window_), box);
  gtk_window_set_default_size(window_, 200, 100);
  gtk_window_move(window_, 1200, 100);
  // GtkTargetEntry takes a non-const char*, hence the cast. There is one target, with info 0.
  GtkTargetEntry target{const_cast<char*>("text/uri-list"), 0, 0};
  gtk_drag_source_set(box, GDK_BUTTON1_MASK, &target, 1, GDK_ACTION_COPY);
  // `this` goes to the callback, and copying is deleted, so the pointer stays valid for the
  // window's life.
  g_signal_connect(box, "drag-data-get", G_CALLBACK(on_drag_data_get), this);
  show_and_wait(window_);
}

FileDragSource::~FileDragSource() { gtk_widget_destroy(GTK_WIDGET(window_)); }

std::pair<int, int> FileDragSource::handle() const {
  int x = 0;
  int y = 0;
  gdk_window_get_origin(gtk_widget_get_window(GTK_WIDGET(window_)), &x, &y);
  const int scale = gtk_widget_get_scale_factor(GTK_WIDGET(window_));
  // This is the centre of the 200x100 default size, scaled to X screen pixels. For example, an
  // origin of (1200, 100) at scale 2 gives (2600, 300).
  return {(x + 100) * scale, (y + 50) * scale};
}

void FileDragSource::drag_to(std::pair<int, int> to) const {
  const auto [from_x, from_y] = handle();
  const auto [to_x, to_y] = to;
  // Each xdotool call must exit 0, then GTK runs for 50 ms so the events are handled before the
  // next step.
  auto xdotool = [](std::vector<std::string> args) {
    args.insert(args.begin(), "xdotool");
    EXPECT_EQ(run_command(args).exit_status, 0);
    pump_for(50ms);
  };
  xdotool({"mousemove", std::to_string(from_x), std::to_string(from_y)});
  xdotool({"mousedown", "1"});
  // Integer steps: going from x 100 to x 200, step 3 gives 130, and step 10 lands exactly on `to`.
  for (int step = 1; step <= 10; ++step) {
    xdotool({"mousemove", std::to_string(from_x + (to_x - from_x) * step / 10),
             std::to_string(from_y + (to_y - from_y) * step / 10)});
  }
  xdotool({"mouseup", "1"});
}

void FileDragSource::on_drag_data_get(GtkWidget*, GdkDragContext*, GtkSelectionData* data, guint, guint,
                                      gpointer self) {
  // The list ends with nullptr, as gtk_selection_data_set_uris expects.
  gchar* uris[] = {const_cast<gchar*>(static_cast<FileDragSource*>(self)->uri_.c_str()), nullptr};
  gtk_selection_data_set_uris(data, uris);
}

}  // namespace tagwright::gui_test
