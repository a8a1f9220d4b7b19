#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace tagwright::log_lines {

// A log whose fields are separated by a text of its own ("<SOH>", ";", a tab) turned, as it
// streams, into the same log with SOH between its fields (with_soh), so that it reads
// as a log written with SOH. Text is let go of at line breaks, and before an "8=FIX" that follows
// no digit, so at most a line or a message is held, whichever is shorter. The separator may be
// left to be found (detect_separator) in the log's first SAMPLE_SIZE bytes; a
// separator the reader takes as it is, or none found, leaves the log as it is.
class SeparatorStream {
 public:
  static constexpr std::size_t SAMPLE_SIZE = 256 * 1024;

  // `separator`: the text, or none to find it.
  explicit SeparatorStream(std::optional<std::string> separator);

  // Appends to `out` what `bytes` lets go of.
  void add(std::string_view bytes, std::string& out);
  // The log pauses (it is being followed): a separator still to be found is decided by what has
  // come when that holds a message, and what can be let go of is appended.
  void pause(std::string& out);
  // The log ends: appends the rest.
  void finish(std::string& out);

  // The separator read with: empty when the log is passed on as it is; none until it is known.
  const std::optional<std::string>& separator() const { return separator_; }

 private:
  void convert(std::string_view text, std::string& out) const;
  // Finds the separator in what is held.
  void decide();
  // Passes on what is held up to its last cut; the bytes from `new_from` on are new.
  void let_go(std::string& out, std::size_t new_from);

  std::optional<std::string> separator_;
  std::string held_;
};

}  // namespace tagwright::log_lines
