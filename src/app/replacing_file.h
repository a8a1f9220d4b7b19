#pragma once

// A file written whole or not at all: the text goes into a new file beside the target (same folder,
// a hidden temporary name), which takes the target's name only once everything is written. A write
// that fails, or a writer that gives up, removes the temporary file, so that neither a half-written
// target nor a stray temporary file is ever left behind.
//
//   ReplacingFile file(path);
//   if (!file.open()) return file.error();
//   file.write(text) ...;
//   if (!file.commit()) return file.error();  // the target holds the text, or is as it was

#include <string>
#include <string_view>

namespace tagwright::app {

class ReplacingFile {
 public:
  explicit ReplacingFile(std::string target) : target_(std::move(target)) {}
  // Gives up unless committed: the temporary file goes.
  ~ReplacingFile() { abandon(); }
  ReplacingFile(const ReplacingFile&) = delete;
  ReplacingFile& operator=(const ReplacingFile&) = delete;

  // Makes the temporary file beside the target; false (and error() says why) when it cannot.
  bool open();
  // Appends `text`; false (and the temporary file removed) when the file system refuses it.
  bool write(std::string_view text);
  // Writes out, closes and renames the temporary file onto the target; false when any of that failed
  // (nothing left behind).
  bool commit();
  // Removes the temporary file, if any.
  void abandon();

  // Why the last step failed, as the system says it ("Permission denied").
  const std::string& error() const { return error_; }
  const std::string& target() const { return target_; }

 private:
  bool fail();

  std::string target_;
  std::string temporary_;
  int fd_ = -1;
  std::string error_;
};

}  // namespace tagwright::app
