#include "ui/background.h"

#include <atomic>
#include <mutex>
#include <thread>
#include <utility>

#include "ui/runtime_impl.h"

namespace tagwright::ui {

namespace detail {
// What a job's thread shares with its Runtime. `surface` is cleared, under the lock, when the
// Runtime goes; `impl` is read and cleared on the UI thread only.
struct BackgroundLink {
  std::mutex mutex;
  Surface* surface = nullptr;
  Runtime::Impl* impl = nullptr;
  std::atomic<bool> cancelled{false};
};
}  // namespace detail

bool BackgroundJob::cancelled() const { return link_->cancelled.load(std::memory_order_relaxed); }

void BackgroundJob::post(std::function<void()> task) const {
  const std::lock_guard lock(link_->mutex);
  if (link_->surface == nullptr) return;
  link_->surface->post([link = link_, task = std::move(task)] {
    if (link->impl != nullptr) link->impl->run_posted(task);
  });
}

void run_in_background(std::function<void(BackgroundJob&)> work) {
  Runtime::Impl::active("run_in_background").start_job(std::move(work));
}

void RuntimeLink::run(const std::function<void()>& task) const {
  if (link_ && link_->impl != nullptr) link_->impl->run_posted(task);
}

RuntimeLink link_to_this_runtime() { return RuntimeLink(Runtime::Impl::active("link_to_this_runtime").link()); }

const std::shared_ptr<detail::BackgroundLink>& Runtime::Impl::link() {
  if (!link_) {
    link_ = std::make_shared<detail::BackgroundLink>();
    link_->surface = &surface_;
    link_->impl = this;
  }
  return link_;
}

void Runtime::Impl::start_job(std::function<void(BackgroundJob&)> work) {
  const std::uint64_t id = next_job_++;
  jobs_.emplace(id, std::thread([link = link(), work = std::move(work), id]() mutable {
    BackgroundJob job(link);
    work(job);
    // Whatever the work still holds is freed here, off the UI thread.
    work = nullptr;
    job.post([link, id] { link->impl->finish_job(id); });
  }));
}

void Runtime::Impl::finish_job(std::uint64_t id) {
  const auto it = jobs_.find(id);
  if (it == jobs_.end()) return;
  it->second.join();
  jobs_.erase(it);
}

void Runtime::Impl::stop_jobs() {
  if (!link_) return;
  link_->cancelled = true;
  {
    const std::lock_guard lock(link_->mutex);
    link_->surface = nullptr;
  }
  link_->impl = nullptr;
  for (auto& [id, thread] : jobs_) thread.join();
  jobs_.clear();
}

}  // namespace tagwright::ui
