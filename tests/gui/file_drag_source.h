#pragma once

// A window of the test's own offering a file to drag, the way a file manager would, and a drag
// from it made with the real pointer (XTest through xdotool), so the drop is a real XDND drop.
//
//   FileDragSource source("file:///tmp/engine.log");
//   source.drag_to(window.screen_point(200, 200));

#include <string>
#include <utility>

#include <gtk/gtk.h>

namespace tagwright::gui_test {

class FileDragSource {
 public:
  explicit FileDragSource(std::string uri);
  ~FileDragSource();
  FileDragSource(const FileDragSource&) = delete;
  FileDragSource& operator=(const FileDragSource&) = delete;

  // Where to press to start dragging, on the X screen.
  std::pair<int, int> handle() const;
  // Presses on the handle, moves in small steps to `to` (a point on the X screen) and releases.
  void drag_to(std::pair<int, int> to) const;

 private:
  static void on_drag_data_get(GtkWidget*, GdkDragContext*, GtkSelectionData* data, guint, guint, gpointer self);

  std::string uri_;
  GtkWindow* window_ = nullptr;
};

}  // namespace tagwright::gui_test
