#include "logstore/log_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <algorithm>
#include <cstring>
#include <utility>

namespace tagwright::logstore {

namespace {

// An unnamed file in the temporary folder, gone once closed.
int make_spool() {
  const char* folder = std::getenv("TMPDIR");
  if (folder == nullptr || *folder == '\0') folder = "/tmp";
  return ::open(folder, O_TMPFILE | O_RDWR | O_CLOEXEC, 0600);
}

// Whether the file can be opened for reading now (and is no directory).
bool can_read(const std::string& name) {
  const int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  if (fd < 0) return false;
  struct stat info {};
  const bool readable = ::fstat(fd, &info) == 0 && !S_ISDIR(info.st_mode);
  ::close(fd);
  return readable;
}

}  // namespace

bool LogFiles::open_one(File& file, std::string& reason) {
  // Not blocking: a FIFO opens at once, with or without a writer.
  file.fd = ::open(file.name.c_str(), O_RDONLY | O_CLOEXEC | O_NONBLOCK);
  struct stat info {};
  if (file.fd < 0 || ::fstat(file.fd, &info) != 0) {
    reason = std::strerror(errno);
    if (file.fd >= 0) ::close(file.fd);
    file.fd = -1;
    return false;
  }
  if (S_ISDIR(info.st_mode)) {
    reason = std::strerror(EISDIR);
    ::close(file.fd);
    file.fd = -1;
    return false;
  }
  file.size = S_ISREG(info.st_mode) ? static_cast<std::uint64_t>(info.st_size) : 0;
  file.device = static_cast<std::uint64_t>(info.st_dev);
  file.inode = static_cast<std::uint64_t>(info.st_ino);
  if (!S_ISREG(info.st_mode)) {
    file.stream_fd = file.fd;
    file.fd = make_spool();
    if (file.fd < 0) {
      reason = std::strerror(errno);
      ::close(file.stream_fd);
      file.stream_fd = -1;
      return false;
    }
    take_stream(file);
  }
  return true;
}

std::uint64_t LogFiles::take_stream(File& file) {
  char block[1 << 16];
  std::uint64_t taken = 0;
  while (true) {
    const ssize_t n = ::read(file.stream_fd, block, sizeof block);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) break;  // nothing more for now (EAGAIN), or no writer at the moment (0)
    ssize_t written = 0;
    while (written < n) {
      const ssize_t w = ::pwrite(file.fd, block + written, static_cast<std::size_t>(n - written),
                                 static_cast<off_t>(file.size + taken + static_cast<std::uint64_t>(written)));
      if (w < 0 && errno == EINTR) continue;
      if (w <= 0) return taken;  // the temporary folder is full: what flows on is lost
      written += w;
    }
    taken += static_cast<std::uint64_t>(n);
  }
  return taken;
}

bool LogFiles::has_stream() const {
  return std::any_of(files_.begin(), files_.end(), [](const File& file) { return file.stream_fd >= 0; });
}

std::optional<LogFiles::Error> LogFiles::open(const std::vector<std::string>& names, LogFiles& files) {
  LogFiles opened;
  std::uint64_t start = 0;
  for (const std::string& name : names) {
    File file;
    file.name = name;
    std::string reason;
    if (!open_one(file, reason)) return Error{name, reason};
    file.start = start;
    start += file.size;
    opened.files_.push_back(std::move(file));
  }
  files = std::move(opened);
  return std::nullopt;
}

LogFiles::LogFiles(LogFiles&& other) noexcept
    : files_(std::exchange(other.files_, {})), replaced_(std::exchange(other.replaced_, {})) {}

LogFiles& LogFiles::operator=(LogFiles&& other) noexcept {
  if (this != &other) {
    close_all();
    files_ = std::exchange(other.files_, {});
    replaced_ = std::exchange(other.replaced_, {});
  }
  return *this;
}

LogFiles::~LogFiles() { close_all(); }

void LogFiles::close_all() {
  for (File& file : files_) {
    if (file.fd >= 0) ::close(file.fd);
    if (file.stream_fd >= 0) ::close(file.stream_fd);
  }
  files_.clear();
  close_replaced();
}

void LogFiles::close_replaced() {
  for (int fd : replaced_) ::close(fd);
  replaced_.clear();
}

std::uint64_t LogFiles::size() const { return files_.empty() ? 0 : files_.back().start + files_.back().size; }

std::size_t LogFiles::read(std::uint64_t from, std::size_t size, std::string& out) const {
  const std::uint64_t end = this->size();
  size = from >= end ? 0 : static_cast<std::size_t>(std::min<std::uint64_t>(size, end - from));
  const std::size_t old = out.size();
  out.resize(old + size);
  const std::size_t got = read_into(from, size, out.data() + old);
  out.resize(old + got);
  return got;
}

std::size_t LogFiles::read_into(std::uint64_t from, std::size_t size, char* out) const {
  std::size_t done = 0;
  for (const File& file : files_) {
    if (done == size) break;
    const std::uint64_t at = from + done;
    if (at >= file.start + file.size || file.fd < 0) continue;
    if (at < file.start) break;
    const std::uint64_t offset = at - file.start;
    const auto want = static_cast<std::size_t>(std::min<std::uint64_t>(size - done, file.size - offset));
    std::size_t got = 0;
    while (got < want) {
      const ssize_t n = ::pread(file.fd, out + done + got, want - got, static_cast<off_t>(offset + got));
      if (n < 0 && errno == EINTR) continue;
      if (n <= 0) break;
      got += static_cast<std::size_t>(n);
    }
    done += got;
    if (got < want) break;  // the file shrank: what follows no longer lines up
  }
  return done;
}

bool LogFiles::follow_rotation(File& file) {
  const auto now = std::chrono::steady_clock::now();
  if (!file.renamed_seen) file.renamed_seen = now;
  struct stat opened {};
  if (::fstat(file.fd, &opened) == 0 && static_cast<std::uint64_t>(opened.st_size) > file.size) {
    file.size = static_cast<std::uint64_t>(opened.st_size);
    file.last_grown = now;
  }
  if (now - std::max(*file.renamed_seen, file.last_grown) < RENAMED_STILL) return false;
  File next;
  next.name = file.name;
  std::string reason;
  if (!open_one(next, reason)) return false;
  next.start = file.start + file.size;
  file.rotated = true;
  files_.push_back(std::move(next));
  return true;
}

LogFiles::Change LogFiles::detect_change() {
  bool restart = false;
  bool grown = false;
  for (std::size_t i = 0; i < files_.size(); ++i) {
    File& file = files_[i];
    if (file.rotated) continue;
    if (file.stream_fd >= 0) {
      // The bytes taken in are the log's for good: only more may come.
      const std::uint64_t taken = take_stream(file);
      file.size += taken;
      if (taken != 0 && i + 1 == files_.size()) grown = true;
      if (taken != 0 && i + 1 != files_.size()) restart = true;  // everything after it moves
      continue;
    }
    struct stat by_name {}, opened {};
    const bool named = ::stat(file.name.c_str(), &by_name) == 0;
    if (file.fd < 0 || ::fstat(file.fd, &opened) != 0) {
      // Not open (it could not be read when the log started again): only a file that can be read
      // now starts it again, not every look at one that still cannot.
      restart = restart || (named && can_read(file.name));
      continue;
    }
    if (!named || static_cast<std::uint64_t>(by_name.st_ino) != file.inode ||
        static_cast<std::uint64_t>(by_name.st_dev) != file.device) {
      const bool last = i + 1 == files_.size();
      // Renamed away, it keeps a link (a file renamed over it, or deleted, has none): a rotation.
      const bool renamed_away = S_ISREG(opened.st_mode) && opened.st_nlink > 0;
      if (last && renamed_away && (!named || can_read(file.name))) {
        // Rotated (its name gone for now, or leading to the new file): read to its end, then on.
        const std::uint64_t before = size();
        const bool moved_on = follow_rotation(file);
        grown = grown || size() != before || moved_on;
        if (moved_on) break;  // the new file is looked at next time
        continue;
      }
      // Replaced: read the new file once it is there.
      restart = restart || named;
      continue;
    }
    file.renamed_seen.reset();
    if (!S_ISREG(opened.st_mode)) continue;
    const auto size = static_cast<std::uint64_t>(opened.st_size);
    if (size < file.size) restart = true;
    if (size > file.size) {
      if (i + 1 == files_.size()) {
        file.size = size;
        grown = true;
      } else {
        restart = true;  // an earlier file grew: everything after it moves
      }
    }
  }
  if (!restart) return grown ? Change::grown : Change::none;
  // The log is its files by their names again: those rotated away are let go.
  for (File& file : files_) {
    if (file.rotated && file.fd >= 0) replaced_.push_back(file.fd);
  }
  std::erase_if(files_, [](const File& file) { return file.rotated; });
  std::uint64_t start = 0;
  for (File& file : files_) {
    file.renamed_seen.reset();
    if (file.stream_fd < 0) {
      if (file.fd >= 0) replaced_.push_back(file.fd);
      std::string reason;
      if (!open_one(file, reason)) file.size = 0;
    }
    file.start = start;
    start += file.size;
  }
  return Change::restarted;
}

}  // namespace tagwright::logstore
