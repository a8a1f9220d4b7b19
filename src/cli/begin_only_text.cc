#include "cli/begin_only_text.h"

#include <algorithm>

#include "parser/log_cuts.h"

namespace tagwright::cli {
namespace {

// Bytes the text of such a log may hold: those of "8=FIX", ASCII whitespace, and any byte of a
// multi-byte character (the Unicode spaces; telling them apart is not worth it here).
bool may_be_begin_or_whitespace(char c) {
  const auto byte = static_cast<unsigned char>(c);
  return byte == ' ' || (byte >= 0x09 && byte <= 0x0D) || byte >= 0x80 ||
         parser::MESSAGE_BEGIN.find(c) != std::string_view::npos;
}

}  // namespace

void BeginOnlyText::add(std::string_view bytes) {
  if (!possible_) return;
  if (!std::all_of(bytes.begin(), bytes.end(), may_be_begin_or_whitespace)) {
    drop();
    return;
  }
  text_.append(bytes);
}

void BeginOnlyText::drop() {
  possible_ = false;
  std::string().swap(text_);
}

}  // namespace tagwright::cli
