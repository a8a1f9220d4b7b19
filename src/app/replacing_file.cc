#include "app/replacing_file.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <vector>

namespace tagwright::app {
namespace {

// The process's umask, read without changing it (umask() can only be read by setting it, which
// would race with files other threads create): from /proc, else the usual 022.
mode_t creation_mask() {
  mode_t mask = 022;
  if (std::FILE* status = std::fopen("/proc/self/status", "r")) {
    char line[256];
    while (std::fgets(line, sizeof line, status) != nullptr) {
      unsigned int value = 0;
      if (std::sscanf(line, "Umask: %o", &value) == 1) {
        mask = static_cast<mode_t>(value);
        break;
      }
    }
    std::fclose(status);
  }
  return mask;
}

}  // namespace

bool ReplacingFile::open() {
  const std::size_t slash = target_.rfind('/');
  const std::string folder = slash == std::string::npos ? std::string() : target_.substr(0, slash + 1);
  const std::string name = slash == std::string::npos ? target_ : target_.substr(slash + 1);
  // Hidden, and named after the target, so that a file left by a crash says whose it was.
  std::string pattern = folder + "." + name + ".XXXXXX";
  std::vector<char> buffer(pattern.begin(), pattern.end());
  buffer.push_back('\0');
  fd_ = mkstemp(buffer.data());
  if (fd_ < 0) {
    error_ = std::strerror(errno);
    return false;
  }
  temporary_.assign(buffer.data());
  // mkstemp makes the file readable by its owner only; a written file gets the rights any new file
  // of the user gets.
  fchmod(fd_, 0666 & ~creation_mask());
  return true;
}

bool ReplacingFile::write(std::string_view text) {
  if (fd_ < 0) return false;
  while (!text.empty()) {
    const ssize_t written = ::write(fd_, text.data(), text.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      return fail();
    }
    text.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

bool ReplacingFile::commit() {
  if (fd_ < 0) return false;
  // Written out before the rename, so that the target never names a file whose text is still
  // only in memory (a full disk may only say so here).
  if (fsync(fd_) != 0) return fail();
  const int fd = fd_;
  fd_ = -1;
  if (close(fd) != 0) {
    error_ = std::strerror(errno);
    abandon();
    return false;
  }
  if (std::rename(temporary_.c_str(), target_.c_str()) != 0) {
    error_ = std::strerror(errno);
    abandon();
    return false;
  }
  temporary_.clear();
  return true;
}

void ReplacingFile::abandon() {
  if (fd_ >= 0) close(fd_);
  fd_ = -1;
  if (!temporary_.empty()) unlink(temporary_.c_str());
  temporary_.clear();
}

bool ReplacingFile::fail() {
  error_ = std::strerror(errno);
  abandon();
  return false;
}

}  // namespace tagwright::app
