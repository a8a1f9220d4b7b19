#include "parser/parse_messages.h"

#include <array>
#include <cstring>
#include <string>

#include "parser/message_builder.h"
#include "parser/whitespace.h"

namespace tagwright::parser {
namespace {

constexpr std::string_view BEGIN = "8=FIX";

// Bytes at which the scan must stop and look: the SOH byte and the first bytes of
// "\x01", "^A" and "8=FIX". Everything else is copied in runs.
constexpr auto STOP_BYTES = [] {
  std::array<bool, 256> stop{};
  stop[0x01] = stop['\\'] = stop['^'] = stop['8'] = true;
  return stop;
}();

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Normalises delimiters, finds message boundaries and hands trimmed chunks to the
// builder, all in one pass over the log. The current piece is normalised into
// `chunk_` behind a reserved "8=FIX", so that a finished piece becomes its chunk
// without another copy.
class Splitter {
 public:
  explicit Splitter(std::string_view log) : log_(log) { chunk_.assign(BEGIN); }

  std::vector<FixMessage> run() {
    const std::size_t n = log_.size();
    const char* s = log_.data();
    std::size_t i = 0;
    while (i < n) {
      std::size_t run = i;
      while (run < n && !STOP_BYTES[static_cast<unsigned char>(s[run])]) ++run;
      chunk_.append(s + i, run - i);
      if (run == n) break;
      i = run;
      std::string_view rest = log_.substr(i);
      if (rest[0] == '\x01') {
        chunk_.push_back('|');
        i += 1;
      } else if (rest.starts_with("\\x01")) {
        chunk_.push_back('|');
        i += 4;
      } else if (rest.starts_with("^A")) {
        chunk_.push_back('|');
        i += 2;
      } else if (rest.starts_with(BEGIN) && !ends_longer_tag()) {
        ++boundaries_;
        finish_piece();
        i += BEGIN.size();
      } else {
        chunk_.push_back(rest[0]);
        i += 1;
      }
    }
    finish_piece();
    if (messages_.empty() && boundaries_ > 0) {
      // Only "8=FIX" and whitespace: no delimiter to replace, so the log itself is
      // its normalised text, and it is the one chunk.
      messages_.push_back(builder_.build(log_));
    }
    return std::move(messages_);
  }

 private:
  // Whether the piece so far ends with "|" and one or more digits, so that an "8=FIX"
  // here is the end of a tag such as 58 or 448 rather than a new message. Looks back
  // only over the digits, which lie after the previous "8=FIX": linear overall.
  bool ends_longer_tag() const {
    std::size_t end = chunk_.size();
    std::size_t digits_start = end;
    while (digits_start > BEGIN.size() && is_digit(chunk_[digits_start - 1])) --digits_start;
    return digits_start < end && digits_start > BEGIN.size() && chunk_[digits_start - 1] == '|';
  }

  void finish_piece() {
    std::string_view piece = std::string_view(chunk_).substr(BEGIN.size());
    std::size_t lead = leading_whitespace_size(piece);
    if (lead != piece.size()) {
      std::size_t trail = trailing_whitespace_size(piece);
      // Put "8=FIX" right in front of the trimmed piece, over whitespace that is
      // dropped anyway.
      std::size_t start = lead;
      chunk_.replace(start, BEGIN.size(), BEGIN);
      messages_.push_back(builder_.build(std::string_view(chunk_).substr(start, BEGIN.size() + piece.size() - lead - trail)));
    }
    chunk_.resize(BEGIN.size());
  }

  std::string_view log_;
  std::string chunk_;
  std::size_t boundaries_ = 0;
  detail::MessageBuilder builder_;
  std::vector<FixMessage> messages_;
};

}  // namespace

std::vector<FixMessage> parse_messages(std::string_view log) { return Splitter(log).run(); }

}  // namespace tagwright::parser
