#pragma once

// Work off the UI thread. A handler starts a job; the job runs on a thread of its own and hands
// what it has (progress, its result) back to the UI thread with post(), where it may read and
// write reactive values as a handler does. What is posted after the Runtime that started the job
// is gone is dropped; that Runtime, when destroyed, asks its jobs to stop and waits for them.
//
//   run_in_background([state](BackgroundJob& job) {
//     auto result = std::make_shared<Result>(compute());          // on the job's thread
//     job.post([state, result] { state.value.set(std::move(*result)); });  // on the UI thread
//   });

#include <functional>
#include <memory>
#include <utility>

namespace tagwright::ui {

namespace detail {
struct BackgroundLink;
}

class BackgroundJob {
 public:
  explicit BackgroundJob(std::shared_ptr<detail::BackgroundLink> link) : link_(std::move(link)) {}

  // True once the Runtime is going away: the job should return soon; what it posts is dropped.
  bool cancelled() const;
  // Runs `task` on the UI thread, inside the Runtime, soon. Dropped when the Runtime is gone.
  void post(std::function<void()> task) const;

 private:
  std::shared_ptr<detail::BackgroundLink> link_;
};

// Starts `work` on a thread of its own for the Runtime whose handler, render or posted task is
// running. Called anywhere else it stops the program with a message.
void run_in_background(std::function<void(BackgroundJob&)> work);

// A way back into the Runtime whose render, handler or posted task is running now, for what
// reaches the program later from outside its page: a file the desktop asks to open, a file that
// grew. UI thread only.
//
//   RuntimeLink link = link_to_this_runtime();                // in a render or a handler
//   link.run([state] { open_log_files(state, paths); });      // later, from a GTK callback
class RuntimeLink {
 public:
  // Linked to nothing: run() does nothing.
  RuntimeLink() = default;
  // Runs `task` as a handler of that Runtime runs; nothing once the Runtime is gone.
  void run(const std::function<void()>& task) const;

 private:
  friend RuntimeLink link_to_this_runtime();
  explicit RuntimeLink(std::shared_ptr<detail::BackgroundLink> link) : link_(std::move(link)) {}
  std::shared_ptr<detail::BackgroundLink> link_;
};

// The link to the Runtime whose render, handler or posted task is running. Called anywhere else
// it stops the program with a message.
RuntimeLink link_to_this_runtime();

}  // namespace tagwright::ui
