#pragma once

// The files a LogIndex reads, shared by its readers, its first pass and its refresh. Not part of
// the layer's interface.

#include <cstddef>
#include <cstdint>
#include <mutex>
#include <shared_mutex>
#include <string>
#include <utility>

#include "logstore/log_files.h"

namespace tagwright::logstore {

// LogFiles read from any thread at once, while refresh() alone looks at them for a change (which
// may reopen a rotated file).
class SharedLogFiles {
 public:
  explicit SharedLogFiles(LogFiles files) : files_(std::move(files)) {}

  // The log's size as last looked at. Only the thread that calls detect_change() changes it.
  std::uint64_t size() const { return files_.size(); }
  // See LogFiles::has_stream().
  bool has_stream() const {
    std::shared_lock lock(mutex_);
    return files_.has_stream();
  }

  // The log's bytes [from, from + size), as far as the files still hold them.
  std::string read(std::uint64_t from, std::uint64_t size) const {
    std::string out;
    read(from, static_cast<std::size_t>(size), out);
    return out;
  }
  // The same appended to `out`; returns how many were appended.
  std::size_t read(std::uint64_t from, std::size_t size, std::string& out) const {
    std::shared_lock lock(mutex_);
    return files_.read(from, size, out);
  }
  // The same into `out`, which has room for `size` bytes.
  std::size_t read_into(std::uint64_t from, std::size_t size, char* out) const {
    std::shared_lock lock(mutex_);
    return files_.read_into(from, size, out);
  }

  // See LogFiles::detect_change(); readers wait meanwhile.
  LogFiles::Change detect_change() {
    std::unique_lock lock(mutex_);
    return files_.detect_change();
  }
  // See LogFiles::close_replaced(). Readers hold the shared lock only: a rotated file, closed for
  // the last time, frees its blocks without making them wait.
  void close_replaced() { files_.close_replaced(); }

 private:
  mutable std::shared_mutex mutex_;  // shared: reading bytes; exclusive: looking for a change
  LogFiles files_;
};

}  // namespace tagwright::logstore
