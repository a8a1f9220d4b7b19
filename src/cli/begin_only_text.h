#pragma once

// A log that is only "8=FIX" and whitespace has no message but its whole text, which is then read
// as one message (as parse_messages reads it). A stream decoder cannot know that until the log
// ends, so it keeps the text while the log may still be such a one, and lets go of it at the
// first byte that shows it is not: any byte but those of "8=FIX" and whitespace lies in a piece
// that is not blank, which is a message of its own. So a long log is never held whole.

#include <string>
#include <string_view>

namespace tagwright::cli {

class BeginOnlyText {
 public:
  // The log's next bytes.
  void add(std::string_view bytes);
  // A message has shown: the whole text will not be needed.
  void drop();
  // The log's text so far, while it may be only "8=FIX" and whitespace; else empty.
  const std::string& text() const { return text_; }

 private:
  std::string text_;
  bool possible_ = true;
};

}  // namespace tagwright::cli
