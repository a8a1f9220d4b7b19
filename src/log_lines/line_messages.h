#pragma once

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

namespace tagwright::log_lines {

// An engine's log read a line at a time: each line holding a message's "8=FIX" gives a message,
// the text before it the line's prefix (its time stamp and direction). A message spread over
// several lines is kept whole: while its CheckSum has not come, a following line that starts
// with "TAG=" (after blanks) belongs to it. Every other line is skipped and counted, blank ones
// aside. Holds at most one line and one message.
class LineMessages {
 public:
  // Called with the message's text, from its "8=FIX" to the end of its last line, and the prefix
  // of its first line; both valid during the call only.
  using Found = std::function<void(std::string_view message, std::string_view prefix)>;

  explicit LineMessages(Found found) : found_(std::move(found)) {}

  void add(std::string_view bytes);
  // The log ends: its last line, even without a line break, and the message still open.
  void finish();

  // The lines that held no message and belonged to none.
  std::uint64_t other_lines() const { return other_lines_; }

 private:
  void line(std::string_view text);
  void close();

  Found found_;
  std::string partial_;  // the line not yet ended
  bool partial_dropped_ = false;  // its beginning let go of: a long line with no message
  std::string open_;      // the message that may go on in the next lines
  std::string open_prefix_;
  bool is_open_ = false;
  std::uint64_t other_lines_ = 0;
};

}  // namespace tagwright::log_lines
