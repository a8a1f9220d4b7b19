#pragma once

#include <chrono>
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
  // bytes are taken in). The last one renamed away (still linked under its new name) with a
  // readable file or nothing in its place is a rotation: what was written to it meanwhile (still
  // open, it is read to its end) is taken, and once it has taken nothing for RENAMED_STILL the new
  // file follows it in the log, as one more file, and is the one followed from then on. Any file
  // that shrank, whose name now leads to another file (an earlier one; the last one deleted, or
  // replaced by renaming another file onto its name or by what cannot be read), or that grew with
  // files after it makes the log start again: then the files are opened anew by their names (a
  // stream keeps what flowed; the files rotated away are let go) and `restarted` returned. Files
  // that cannot be opened anew are read as empty.
  Change detect_change();
  // A file renamed away is left for the new file of its name once it has taken no bytes for this
  // long since the rename was first seen: until then its writer may still be writing to it.
  static constexpr std::chrono::milliseconds RENAMED_STILL{200};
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
    // Renamed away and followed by the new file of its name: read as it is, no longer looked at.
    bool rotated = false;
    // The last file, while its name leads to another file: since when that was seen, and when it
    // last grew after.
    std::optional<std::chrono::steady_clock::time_point> renamed_seen;
    std::chrono::steady_clock::time_point last_grown{};
  };
  // The last file, renamed away (its name gone, or leading to a readable file): takes what was
  // written to it since; true once it is still and the file now named as it was is added after it.
  bool follow_rotation(File& file);
  void close_all();
  static bool open_one(File& file, std::string& reason);
  // Takes in what flowed from a stream since; how many bytes.
  static std::uint64_t take_stream(File& file);

  std::vector<File> files_;
  std::vector<int> replaced_;  // descriptors detect_change() let go of, not closed yet
};

}  // namespace tagwright::logstore
