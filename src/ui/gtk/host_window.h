#pragma once

// One application window: a GTK toplevel built from a window description, the page in its web
// view, and the Runtime rendering a root component into it. This is the Surface the Runtime
// draws on: batches go to the page as JSON, scripts start there, frames come from the main loop.
//
//   HostWindow window(description, App);  // opens the window; App mounts once the page is ready
//
// Tests and benchmarks hold one directly; programs call launch(), which holds them.

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include <gtk/gtk.h>

#include "ui/component.h"
#include "ui/gtk/page_view.h"
#include "ui/launch_configuration.h"
#include "ui/runtime.h"
#include "ui/surface.h"

namespace tagwright::ui::gtk {

class HostWindow final : public Surface {
 public:
  // What happens in the window, for tests and benchmarks. Called on the main loop.
  struct Observer {
    // A batch was handed to the page (before the page has applied it).
    std::function<void(const EditBatch& batch)> batch_sent;
    // The page posted this JSON text; called after the runtime has handled it.
    std::function<void(std::string_view json)> message;
  };

  // Creates and shows the window and starts loading the page.
  HostWindow(const WindowDescription& description, RootComponent root);
  // Destroys the window (unless the user already closed it) and the runtime with it.
  ~HostWindow() override;
  HostWindow(const HostWindow&) = delete;
  HostWindow& operator=(const HostWindow&) = delete;

  void set_observer(Observer observer) { observer_ = std::move(observer); }
  // Called once when the user closes the window; the window is gone by then.
  void on_closed(std::function<void()> closed) { on_closed_ = std::move(closed); }
  // Called once when the root has rendered into the first page (the runtime exists from then on).
  void on_mounted(std::function<void()> mounted) { on_mounted_ = std::move(mounted); }

  // The runtime, once the page is ready (null before, and after the window was closed). It
  // outlives a page lost with its web process: the new page gets its tree as it stands.
  Runtime* runtime() const { return runtime_.get(); }
  // How often a page announced itself ready: 1 for the first page, one more per page loaded
  // again after its process was lost.
  std::uint64_t page_loads() const { return page_loads_; }
  // The last batch handed to the page and the last one it reported painted (0: none yet).
  std::uint64_t last_sent_seq() const { return last_sent_seq_; }
  std::uint64_t last_painted_seq() const { return last_painted_seq_; }
  // The page has caught up: ready, no frame pending, every batch sent painted.
  bool settled() const;

  // Null once the window was closed.
  GtkWindow* window() const { return window_; }
  PageView& page() { return *page_; }

  // Surface
  void apply(const EditBatch& batch) override;
  void eval_script(std::string script) override;
  // The desktop's clipboard, set here: the text never passes through the page.
  void copy_text(std::string text) override;
  void request_frame() override;
  void post(std::function<void()> task) override;

 private:
  void on_page_message(std::string_view json);
  // The page is ready: the first mounts the root, a later one gets the runtime's tree again.
  void mount();
  // The page is gone with its process and a new one is loading: until it is ready, batches and
  // scripts are dropped (the remount then brings the page up to date).
  void page_lost();
  // Drops the runtime and what it knew of the page: the window is gone.
  void unmount();
  void forget_window();
  static gboolean on_frame(gpointer self);

  RootComponent root_;
  std::unique_ptr<PageView> page_;
  GtkWindow* window_ = nullptr;
  std::unique_ptr<Runtime> runtime_;
  bool page_ready_ = false;
  std::uint64_t page_loads_ = 0;
  guint frame_source_ = 0;
  std::uint64_t last_sent_seq_ = 0;
  std::uint64_t last_painted_seq_ = 0;
  Observer observer_;
  std::function<void()> on_closed_;
  std::function<void()> on_mounted_;
};

}  // namespace tagwright::ui::gtk
