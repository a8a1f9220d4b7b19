#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace tagwright::logstore {

// Several files read in order as one log: their bytes are addressed by one position running on
// from each file into the next. Read with pread, so a file that shrinks meanwhile gives fewer
// bytes, never a fault. A file that is not a regular one (a FIFO, a character device) is a stream:
// what flowed from it is kept in an unnamed temporary file, which is read in its place.
class LogFiles {
 public:
  // Opens the files; on failure says which and why (and nothing stays open).
  struct Error {
    std::string file;
    std::string reason;
  };
  static std::optional<Error> open(const std::vector<std::string>& names, LogFiles& files);

  LogFiles() = default;
  LogFiles(LogFiles&& other) noexcept;
  LogFiles& operator=(LogFiles&& other) noexcept;
  LogFiles(const LogFiles&) = delete;
  LogFiles& operator=(const LogFiles&) = delete;
  ~LogFiles();

  // The log's size: the files' sizes as last looked at.
  std::uint64_t size() const;
  // Whether a file is read as a stream (its bytes arrive as they flow, however long it was still).
  bool has_stream() const;
  // Appends the log's bytes [from, from + size) to `out`, as far as the files still hold them;
  // returns how many were appended.
  std::size_t read(std::uint64_t from, std::size_t size, std::string& out) const;
  // The same into `out`, which has room for `size` bytes.
  std::size_t read_into(std::uint64_t from, std::size_t size, char* out) const;

  // How the files changed since they were opened or last looked at.
  enum class Change { none, grown, restarted };
  // Looks at the files again: the last one may have grown (its new size is taken; a stream's new
  // bytes are taken in); any file that shrank or whose name now leads to another file (rotation)
  // makes the log start again: then the files are opened anew (a stream keeps what flowed) and
  // `restarted` returned. Files that cannot be opened anew are read as empty.
  Change detect_change();
  // Closes the files that detect_change() opened anew in their place. Closing the last link to a large
  // file (one rotated away and deleted) frees its blocks, which takes a while: call it where no
  // reader waits for it.
  void close_replaced();

 private:
  struct File {
    std::string name;
    int fd = -1;
    std::uint64_t start = 0;  // where it starts in the log
    std::uint64_t size = 0;
    std::uint64_t device = 0, inode = 0;
    int stream_fd = -1;  // a stream, read into `fd` (its temporary file) as it flows
  };
  void close_all();
  static bool open_one(File& file, std::string& reason);
  // Takes in what flowed from a stream since; how many bytes.
  static std::uint64_t take_stream(File& file);

  std::vector<File> files_;
  std::vector<int> replaced_;  // descriptors detect_change() let go of, not closed yet
};

}  // namespace tagwright::logstore
