#include "cli/follow_loop.h"

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/inotify.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <csignal>
#include <cstring>
#include <utility>

namespace tagwright::cli {
namespace {

using Clock = std::chrono::steady_clock;

// How long a wait lasts when nothing is told of (the file's name is looked at this often).
constexpr int WAIT_MS = 200;
// A file renamed away is left for the new file of its name once it has taken no bytes for this
// long: until then its writer may still be writing to it.
constexpr auto RENAMED_STILL = std::chrono::milliseconds(200);
constexpr std::size_t READ_BLOCK = 1 << 16;
// Bytes are read as soon as a write is told of, but whether the message still open is whole is
// looked at (which copies it) at most this often: a message written in many small writes is then
// looked at a few times, not once for each.
constexpr auto SHOW_EVERY = std::chrono::milliseconds(20);

// The signal that asks the program to stop, and the pipe that wakes the wait for it.
volatile std::sig_atomic_t stop_signal = 0;
int wake_write_fd = -1;

extern "C" void on_stop_signal(int signal_number) {
  stop_signal = signal_number;
  const int saved = errno;
  const char byte = 0;
  if (::write(wake_write_fd, &byte, 1) < 0) {
    // The pipe is full: a wake is already on its way.
  }
  errno = saved;
}

// SIGINT and SIGTERM, while following, end the wait instead of the program, so that the message
// still pending is printed before the program ends.
class StopSignals {
 public:
  StopSignals() {
    if (::pipe2(pipe_, O_CLOEXEC | O_NONBLOCK) != 0) pipe_[0] = pipe_[1] = -1;
    wake_write_fd = pipe_[1];
    stop_signal = 0;
    struct sigaction action {};
    action.sa_handler = on_stop_signal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = 0;  // no SA_RESTART: a read or a wait under way ends at once
    ::sigaction(SIGINT, &action, &old_interrupt_);
    ::sigaction(SIGTERM, &action, &old_terminate_);
  }
  ~StopSignals() {
    ::sigaction(SIGINT, &old_interrupt_, nullptr);
    ::sigaction(SIGTERM, &old_terminate_, nullptr);
    wake_write_fd = -1;
    for (int fd : pipe_) {
      if (fd >= 0) ::close(fd);
    }
  }
  StopSignals(const StopSignals&) = delete;
  StopSignals& operator=(const StopSignals&) = delete;

  int wake_fd() const { return pipe_[0]; }
  int signal() const { return stop_signal; }

 private:
  int pipe_[2] = {-1, -1};
  struct sigaction old_interrupt_ {};
  struct sigaction old_terminate_ {};
};

// Tells of changes to the followed file (writes, truncation) as they happen, so that it is read
// at once rather than at the next look; without inotify, the waits simply run their time.
class ChangeWatch {
 public:
  ChangeWatch() : fd_(::inotify_init1(IN_CLOEXEC | IN_NONBLOCK)) {}
  ~ChangeWatch() {
    if (fd_ >= 0) ::close(fd_);
  }
  ChangeWatch(const ChangeWatch&) = delete;
  ChangeWatch& operator=(const ChangeWatch&) = delete;

  // Watches the file `name` leads to now, instead of the one watched before.
  void watch(const std::string& name) {
    if (fd_ < 0) return;
    if (watch_ >= 0) ::inotify_rm_watch(fd_, watch_);
    watch_ = ::inotify_add_watch(fd_, name.c_str(), IN_MODIFY | IN_ATTRIB | IN_MOVE_SELF | IN_DELETE_SELF);
  }
  int fd() const { return fd_; }
  // Lets go of the events told so far: the file is looked at anyway.
  void clear() const {
    alignas(inotify_event) char events[4096];
    while (fd_ >= 0 && ::read(fd_, events, sizeof events) > 0) {
    }
  }

 private:
  int fd_ = -1;
  int watch_ = -1;
};

// The file being followed.
struct Followed {
  std::string name;
  int fd = -1;
  bool stream = false;  // not a regular file: read as it flows
  bool fifo = false;
  dev_t device = 0;
  ino_t inode = 0;
  std::uint64_t offset = 0;  // a regular file's bytes read so far
};

bool describe(Followed& followed) {
  struct stat info {};
  if (::fstat(followed.fd, &info) != 0) return false;
  followed.stream = !S_ISREG(info.st_mode);
  followed.fifo = S_ISFIFO(info.st_mode);
  followed.device = info.st_dev;
  followed.inode = info.st_ino;
  followed.offset = 0;
  if (followed.stream) ::fcntl(followed.fd, F_SETFL, ::fcntl(followed.fd, F_GETFL) | O_NONBLOCK);
  return true;
}

struct Taken {
  std::size_t bytes = 0;
  bool ended = false;  // a stream's writer is gone
};

// Reads what the file holds now (a stream: what has flowed so far) into the target.
Taken take_available(Followed& followed, FollowTarget& target, const StopSignals& stop) {
  Taken taken;
  std::string block(READ_BLOCK, '\0');
  while (stop.signal() == 0) {
    const ssize_t n = ::read(followed.fd, block.data(), block.size());
    if (n < 0 && errno == EINTR) continue;
    if (n < 0) break;  // EAGAIN: nothing more for now; another fault: the next look tries again
    if (n == 0) {
      taken.ended = followed.stream;
      break;
    }
    target.add(std::string_view(block).substr(0, static_cast<std::size_t>(n)));
    taken.bytes += static_cast<std::size_t>(n);
    followed.offset += static_cast<std::uint64_t>(n);
  }
  return taken;
}

// Reads an input that is not followed to its end; false when stopped first.
bool take_whole(int fd, FollowTarget& target, const StopSignals& stop) {
  std::string block(READ_BLOCK, '\0');
  while (stop.signal() == 0) {
    const ssize_t n = ::read(fd, block.data(), block.size());
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return true;
    target.add(std::string_view(block).substr(0, static_cast<std::size_t>(n)));
  }
  return false;
}

// Waits until a signal, a change told by `watched`, or `timeout_ms`.
void wait_for_change(const StopSignals& stop, int watched, int timeout_ms) {
  pollfd waits[2] = {{stop.wake_fd(), POLLIN, 0}, {watched, POLLIN, 0}};
  ::poll(waits, watched >= 0 ? 2 : 1, timeout_ms);
  char drained[64];
  while (::read(stop.wake_fd(), drained, sizeof drained) > 0) {
  }
}

// Follows one file by its name, as tail -F does, telling on standard error what it sees.
class NameFollower {
 public:
  NameFollower(Followed followed, FollowTarget& target, const std::function<void(const std::string&)>& report)
      : followed_(std::move(followed)), target_(target), report_(report) {
    watch_.watch(followed_.name);
  }
  ~NameFollower() {
    if (followed_.fd >= 0) ::close(followed_.fd);
  }
  NameFollower(const NameFollower&) = delete;
  NameFollower& operator=(const NameFollower&) = delete;

  int run(const StopSignals& stop) {
    auto last_bytes = Clock::now();
    Clock::time_point last_show{};
    // Bytes were taken since the last show_whole() (at first: those of the files before this one).
    // With no new bytes, no message became whole.
    bool unshown = true;
    while (true) {
      const Taken taken = take_available(followed_, target_, stop);
      if (taken.bytes != 0) {
        last_bytes = Clock::now();
        unshown = true;
      }
      int timeout_ms = WAIT_MS;
      if (unshown) {
        const auto next_show = last_show + SHOW_EVERY;
        if (Clock::now() >= next_show) {
          target_.show_whole();
          unshown = false;
          last_show = Clock::now();
        } else {
          timeout_ms = 1 + static_cast<int>(
                               std::chrono::duration_cast<std::chrono::milliseconds>(next_show - Clock::now()).count());
        }
      }
      if (stop.signal() != 0) return stop.signal();
      // A FIFO's writer left: the next one is waited for on the FIFO opened anew.
      if (taken.ended && !(followed_.fifo && reopen_fifo())) return 0;
      wait_for_change(stop, followed_.stream ? followed_.fd : watch_.fd(), timeout_ms);
      if (stop.signal() != 0 || followed_.stream) continue;
      watch_.clear();
      if (truncated() || Clock::now() - last_bytes < RENAMED_STILL || !replaced()) continue;
      // Renamed away: the old file is read to its end before the new one is taken up.
      if (take_available(followed_, target_, stop).bytes != 0) {
        last_bytes = Clock::now();
        unshown = true;
        continue;
      }
      take_up_new_file();
    }
  }

 private:
  // A FIFO whose writer left, opened anew (before the old one is closed, so that what a new writer
  // already sent stays in it) to wait for the next writer.
  bool reopen_fifo() {
    const int fd = ::open(followed_.name.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
      report_(followed_.name + ": " + std::strerror(errno));
      return false;
    }
    ::close(followed_.fd);
    followed_.fd = fd;
    return true;
  }

  // Cut shorter than what was read (copy and truncate): read again from its start.
  bool truncated() {
    struct stat info {};
    if (::fstat(followed_.fd, &info) != 0 || static_cast<std::uint64_t>(info.st_size) >= followed_.offset) return false;
    report_(followed_.name + ": truncated; reading it again from its start");
    target_.end_log();
    ::lseek(followed_.fd, 0, SEEK_SET);
    followed_.offset = 0;
    return true;
  }

  // Whether the name leads to another file (rotation by rename); not while it leads nowhere (the
  // old file is renamed away, the new one not made yet): the old one may still be written.
  bool replaced() const {
    struct stat by_name {};
    if (::stat(followed_.name.c_str(), &by_name) != 0) return false;
    return by_name.st_ino != followed_.inode || by_name.st_dev != followed_.device;
  }

  // Ends the old file's log and reads the new file of the name from its start. A new file that
  // cannot be read is told of once (with the reason), and again once it can be.
  void take_up_new_file() {
    Followed next{followed_.name};
    next.fd = ::open(next.name.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    std::string reason;
    struct stat info {};
    if (next.fd < 0 || ::fstat(next.fd, &info) != 0) {
      reason = std::strerror(errno);
    } else if (S_ISDIR(info.st_mode)) {
      reason = std::strerror(EISDIR);
    }
    if (!reason.empty()) {
      if (next.fd >= 0) ::close(next.fd);
      if (reason != unreadable_) report_(followed_.name + ": replaced by a file that cannot be read: " + reason);
      unreadable_ = reason;
      return;
    }
    if (S_ISREG(info.st_mode)) ::fcntl(next.fd, F_SETFL, ::fcntl(next.fd, F_GETFL) & ~O_NONBLOCK);
    describe(next);
    report_(followed_.name + (unreadable_.empty() ? ": replaced; reading the new file from its start"
                                                  : ": readable again; reading it from its start"));
    unreadable_.clear();
    target_.end_log();
    ::close(followed_.fd);
    followed_ = std::move(next);
    watch_.watch(followed_.name);
  }

  Followed followed_;
  FollowTarget& target_;
  const std::function<void(const std::string&)>& report_;
  ChangeWatch watch_;
  std::string unreadable_;  // why the new file of the name could not be read, as last told
};

}  // namespace

int follow_inputs(std::vector<FollowInput> inputs, FollowTarget& target,
                  const std::function<void(const std::string&)>& report) {
  StopSignals stop;
  auto close_from = [&](std::size_t first) {
    for (std::size_t i = first; i < inputs.size(); ++i) ::close(inputs[i].fd);
  };
  if (inputs.empty()) return 0;
  for (std::size_t i = 0; i + 1 < inputs.size(); ++i) {
    const bool whole = take_whole(inputs[i].fd, target, stop);
    ::close(inputs[i].fd);
    if (!whole) {
      close_from(i + 1);
      return stop.signal();
    }
  }
  Followed last{inputs.back().name, inputs.back().fd};
  if (!describe(last)) {
    report(last.name + ": " + std::strerror(errno));
    ::close(last.fd);
    return 0;
  }
  NameFollower follower(std::move(last), target, report);
  return follower.run(stop);
}

}  // namespace tagwright::cli
