/*
 * Makes an input descriptor readable from its start again. A regular file is only rewound.
 * Anything else is drained into an unlinked temporary file, which is rewound and returned in its
 * place. rewind_input seeks either kind back to offset zero.
 */
#include "cli/rereadable_input.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <string>
#include <vector>

namespace tagwright::cli {
namespace {

int temporary_file() {
  const char* dir = std::getenv("TMPDIR");
  std::string pattern = std::string(dir != nullptr && *dir != '\0' ? dir : "/tmp") + "/tagwright-decode-XXXXXX";
  const int fd = ::mkostemp(pattern.data(), O_CLOEXEC);
  if (fd >= 0) ::unlink(pattern.c_str());  // gone with the descriptor
  return fd;
}

bool copy_all(int from, int to) {
  std::vector<char> block(1 << 16);
  while (true) {
    const ssize_t n = ::read(from, block.data(), block.size());
    if (n == 0) return true;
    if (n < 0) {
      // A read interrupted by a signal is retried rather than treated as a failed copy.
      if (errno == EINTR) continue;
      return false;
    }
    for (ssize_t written = 0; written < n;) {
      const ssize_t w = ::write(to, block.data() + written, static_cast<std::size_t>(n - written));
      // An interrupted write is retried, and a short write loops until the rest of the block is
      // written.
      if (w < 0 && errno != EINTR) return false;
      if (w > 0) written += w;
    }
  }
}

}  // namespace

int rereadable(int fd) {
  struct stat info {};
  // A regular file whose seek fails is not returned; it falls through and is copied like a pipe.
  if (::fstat(fd, &info) == 0 && S_ISREG(info.st_mode) && rewind_input(fd)) return fd;
  const int copy = temporary_file();
  if (copy < 0) return -1;
  if (!copy_all(fd, copy) || !rewind_input(copy)) {
    // close may overwrite errno, so the copy's or the seek's error is saved and restored for the
    // caller.
    const int error = errno;
    ::close(copy);
    errno = error;
    return -1;
  }
  return copy;
}

bool rewind_input(int fd) { return ::lseek(fd, 0, SEEK_SET) == 0; }

}  // namespace tagwright::cli
