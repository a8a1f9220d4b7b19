#include "log_lines/separator_stream.h"

#include <algorithm>
#include <utility>

#include "log_lines/separator.h"

namespace tagwright::log_lines {

SeparatorStream::SeparatorStream(std::optional<std::string> separator) : separator_(std::move(separator)) {
  if (separator_ && is_native_separator(*separator_)) separator_->clear();
}

void SeparatorStream::convert(std::string_view text, std::string& out) const {
  if (separator_->empty()) {
    out.append(text);
  } else {
    out.append(with_soh(text, *separator_));
  }
}

void SeparatorStream::decide() {
  std::optional<std::string> found = detect_separator(held_);
  separator_ = found && !is_native_separator(*found) ? *std::move(found) : std::string();
}

void SeparatorStream::let_go(std::string& out, std::size_t new_from) {
  if (separator_->empty()) {
    out.append(held_);
    held_.clear();
    return;
  }
  // A separator is known to end a field by what follows it up to the "=" of the next tag: a line
  // break, or a message's "8=FIX" with no digit before it (which would make it part of a tag),
  // settles every separator before it.
  // What was held before holds no cut: only the bytes new since are looked at.
  const std::string_view held = held_;
  const std::size_t line_end = held.substr(new_from).rfind('\n');
  std::size_t cut = line_end == std::string_view::npos ? 0 : new_from + line_end + 1;
  const std::size_t look_from = std::max(new_from, std::size_t{4}) - 4;
  const std::size_t begin = held.substr(look_from).rfind("8=FIX");
  if (begin != std::string_view::npos && look_from + begin > cut && look_from + begin > 0 &&
      (held[look_from + begin - 1] < '0' || held[look_from + begin - 1] > '9')) {
    cut = look_from + begin;
  }
  if (cut == 0) return;
  convert(std::string_view(held_).substr(0, cut), out);
  held_.erase(0, cut);
}

void SeparatorStream::add(std::string_view bytes, std::string& out) {
  std::size_t new_from = held_.size();
  held_.append(bytes);
  if (!separator_) {
    if (held_.size() < SAMPLE_SIZE) return;
    decide();
    new_from = 0;
  }
  let_go(out, new_from);
}

void SeparatorStream::pause(std::string& out) {
  if (!separator_) {
    if (!detect_separator(held_)) return;
    decide();
  }
  let_go(out, 0);
}

void SeparatorStream::finish(std::string& out) {
  if (!separator_) decide();
  convert(held_, out);
  held_.clear();
}

}  // namespace tagwright::log_lines
