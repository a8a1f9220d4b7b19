#include "app/standard_input.h"

#include <poll.h>
#include <sys/stat.h>

#include <atomic>
#include <cerrno>
#include <chrono>
#include <cstdint>
#include <memory>
#include <string>
#include <thread>

#include "app/open_files.h"
#include "ui/background.h"

namespace tagwright::app {
namespace {

using namespace std::chrono_literals;

// How long the waiting thread sleeps between two looks at a pipe, to see whether the window went
// away or replaced the log.
constexpr int LOOK_EVERY_MS = 200;
// After bytes were seen it waits this long before looking again: the bytes stay in the pipe until
// the index takes them in, and the pipe says it has bytes all that time.
constexpr auto TAKE_IN_TIME = 10ms;

// What the waiting thread and the UI thread share.
struct InputWatch {
  AppState state;
  std::string path;
  std::uint64_t generation = 0;
  // A follow is posted to the UI thread and has not run yet: bytes seen meanwhile need no other.
  std::atomic<bool> follow_posted = false;
  // Set on the UI thread once a later load replaced standard input: the thread stops waiting.
  std::atomic<bool> replaced = false;

  // UI thread: whether standard input is still the log shown (or being opened).
  bool current() {
    if (!is_current_load(state, generation)) replaced = true;
    return !replaced;
  }
};

void follow_now(const std::shared_ptr<InputWatch>& watch) {
  watch->follow_posted = false;
  if (watch->current()) follow_open_file(watch->state);
}

void tell_ended(const std::shared_ptr<InputWatch>& watch) {
  if (!watch->current()) return;
  const AppState& state = watch->state;
  state.standard_input.set({watch->path, true});
  // What flowed last may not be indexed yet: the follow that reads it says the count again.
  follow_open_file(state);
  if (const auto& index = state.open_index.peek()) {
    const logstore::Growth growth = index->growth();
    state.notice.set({open_log_notice(state, growth.bytes_total, growth.rows)});
  }
}

}  // namespace

void read_standard_input(const AppState& state, int fd) {
  auto watch = std::make_shared<InputWatch>();
  watch->state = state;
  // Opened by this name, a pipe gives the index a reading end of its own, which does not block.
  watch->path = "/proc/self/fd/" + std::to_string(fd);
  struct stat info {};
  const bool flows = ::fstat(fd, &info) == 0 && !S_ISREG(info.st_mode);
  state.standard_input.set({flows ? watch->path : std::string(), false});
  open_log_files(state, {watch->path}, std::string(STANDARD_INPUT_NAME));
  if (!flows) return;
  watch->generation = state.load_generation.peek();
  ui::run_in_background([watch, fd](ui::BackgroundJob& job) {
    bool ended = false;
    while (!job.cancelled() && !watch->replaced) {
      pollfd waiting{fd, POLLIN, 0};
      const int ready = ::poll(&waiting, 1, LOOK_EVERY_MS);
      if (ready < 0 && errno == EINTR) continue;
      if (ready < 0 || (waiting.revents & POLLNVAL) != 0) break;
      if ((waiting.revents & POLLIN) != 0) {
        if (!watch->follow_posted.exchange(true)) job.post([watch] { follow_now(watch); });
        std::this_thread::sleep_for(TAKE_IN_TIME);
      } else if ((waiting.revents & (POLLHUP | POLLERR)) != 0) {
        // No writer is left and the pipe is empty: the index has every byte that flowed.
        ended = true;
        break;
      }
    }
    if (ended) job.post([watch] { tell_ended(watch); });
  });
}

}  // namespace tagwright::app
