#pragma once

// Lets a search on another thread read the list of messages the window shows while the UI thread
// may replace it. The reader reads in short steps, each under the guard; the UI thread, before it
// replaces the list, waits for a step under way to end (a few milliseconds at most) and makes every
// reader of the old list give up. A newer search makes the older ones give up too.

#include <atomic>
#include <cstdint>
#include <mutex>

namespace tagwright::app {

class ListGuard {
 public:
  // UI thread. The list as it stands now, and the search about to start on it.
  std::uint64_t list() const { return list_; }
  std::uint64_t begin_search() { return ++search_; }
  // UI thread: whether `search` is the last one begun.
  bool is_search(std::uint64_t search) const { return search == search_.load(std::memory_order_relaxed); }
  // UI thread: the list is about to be replaced.
  void replace_list() {
    const std::lock_guard lock(mutex_);
    ++list_;
  }

  // Any thread: runs `read()` unless list `list` was replaced or search `search` was superseded;
  // whether it ran.
  template <class F>
  bool read(std::uint64_t list, std::uint64_t search, F&& read) {
    const std::lock_guard lock(mutex_);
    if (list != list_ || search != search_.load(std::memory_order_relaxed)) return false;
    read();
    return true;
  }
  // Any thread: the same for a reader that no search supersedes (the session summary): runs
  // `read()` unless list `list` was replaced.
  template <class F>
  bool read_list(std::uint64_t list, F&& read) {
    const std::lock_guard lock(mutex_);
    if (list != list_) return false;
    read();
    return true;
  }

 private:
  std::mutex mutex_;
  std::uint64_t list_ = 0;  // written under the mutex
  std::atomic<std::uint64_t> search_{0};
};

}  // namespace tagwright::app
