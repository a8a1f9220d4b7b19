#pragma once

// The Runtime: one per window. It owns the component instances and the reactive values, renders
// what is dirty, diffs each render against the last (positionally: no keys) and sends the page one
// batch of edits per frame; events from the page run the handlers of the nodes they name.
//
//   Runtime runtime(surface, App);  // App: a Component<NoProps>
//   runtime.mount();                 // once the page is ready: the first batch
//   runtime.remount();               // a new page after the old one was lost: the tree again
//   runtime.deliver(*parse_page_message(json));  // for each message from the page
//   runtime.render_frame();          // when the surface calls back after request_frame()

#include <cstddef>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

#include "ui/component.h"
#include "ui/edit.h"
#include "ui/element.h"
#include "ui/page_message.h"
#include "ui/signal.h"
#include "ui/surface.h"

namespace tagwright::ui {

class Runtime {
 public:
  Runtime(Surface& surface, RootComponent root);
  ~Runtime();
  Runtime(const Runtime&) = delete;
  Runtime& operator=(const Runtime&) = delete;

  // The first render; sends the first batch (seq 1). Once.
  void mount();
  // Sends the whole tree as last rendered, in one batch, to a page that holds none of it (one
  // loaded afresh after its process was lost). Nothing renders: component instances and their
  // reactive values stay as they are. Windowed lists are scrolled back to the rows that were in
  // view. Mounts when not mounted yet.
  void remount();
  // Renders every dirty component (parents before children, each at most once), diffs and sends
  // one batch; sends nothing when nothing changed.
  void render_frame();
  // An event from the page: updates what the runtime knows the page holds (an input's value, a
  // checkbox's state, a list's scroll position) and runs the node's handler. Writes the handler
  // makes are shown at the next frame. Messages for nodes that are gone are ignored, as are
  // "ready" and "painted", which are the host's business.
  void deliver(const PageMessage& message);
  // Runs `task` as a handler of this runtime runs: what it writes is shown at the next frame, and
  // eval_script and run_in_background inside it go to this runtime's page. For what reaches the
  // program from elsewhere than the page (a file the desktop asks to open, a test's action).
  void run(const std::function<void()>& task);

  // A reactive value that belongs to no component and lives as long as the runtime.
  template <class T>
  Signal<T> create_signal(T initial) {
    return Signal<T>(store(), store().add_slot(std::make_unique<detail::SignalSlot<T>>(
                                  std::move(initial))));
  }

  // How often components of this type name have rendered (diagnostics and tests).
  std::size_t render_count(std::string_view component_name) const;
  // Background jobs started and not yet done (their result not yet handled on the UI thread).
  std::size_t background_jobs() const;

  class Impl;

 private:
  detail::SignalStore& store();
  std::unique_ptr<Impl> impl_;
};

// Starts `script` in the page of the Runtime whose handler, render or posted task is running and
// returns at once. Called anywhere else it stops the program with a message: there is no page to
// run it in.
void eval_script(std::string script);

// Puts `text` on the system clipboard through the Runtime's surface, whichever runtime is
// running as eval_script says; stops the program the same way outside one.
void copy_text(std::string text);

}  // namespace tagwright::ui
