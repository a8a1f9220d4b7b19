#include "parser/parse_messages.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <array>
#include <bit>
#include <cstring>
#include <string>

#include "parser/record_collector.h"
#include "parser/whitespace.h"

namespace tagwright::parser {
namespace {

constexpr std::string_view BEGIN = "8=FIX";

// Bytes at which the scan must stop and look: the SOH byte, the first bytes of "\x01"
// and "^A", and the "F" of "8=FIX" (rarer in a log than the "8"). Everything else is
// plain content.
constexpr char STOP_CHARS[] = {'\x01', '\\', '^', 'F'};
constexpr auto STOP_BYTES = [] {
  std::array<bool, 256> stop{};
  for (char c : STOP_CHARS) stop[static_cast<unsigned char>(c)] = true;
  return stop;
}();

// The first stop byte at or after `i`, or `n`. Sixteen bytes at a time where the
// processor has SSE2: runs of plain content are most of a log.
std::size_t next_stop_byte(const char* s, std::size_t i, std::size_t n) {
#if defined(__SSE2__)
  for (; i + 16 <= n; i += 16) {
    __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + i));
    __m128i hits = _mm_setzero_si128();
    for (char c : STOP_CHARS) hits = _mm_or_si128(hits, _mm_cmpeq_epi8(bytes, _mm_set1_epi8(c)));
    if (int mask = _mm_movemask_epi8(hits)) return i + static_cast<std::size_t>(std::countr_zero(static_cast<unsigned>(mask)));
  }
#endif
  while (i < n && !STOP_BYTES[static_cast<unsigned char>(s[i])]) ++i;
  return i;
}

bool is_digit(char c) { return c >= '0' && c <= '9'; }

// Normalises delimiters, finds message boundaries and hands trimmed chunks to the
// builder, all in one pass over the log.
//
// A piece that needs no delimiter replaced is parsed where it lies in the log: the
// "8=FIX" that precedes it there is its chunk's prefix. Only a piece with a delimiter
// to replace (or one that does not follow an "8=FIX") is copied, normalised, into
// `copy_` behind a reserved "8=FIX".
class Splitter {
 public:
  explicit Splitter(std::string_view log) : log_(log), records_(log.size()) { copy_.assign(BEGIN); }
  Splitter(std::string_view log, const std::function<bool(std::size_t)>& progress, std::size_t step)
      : Splitter(log) {
    progress_ = &progress;
    step_ = step == 0 ? 1 : step;
    next_report_ = step_;
  }

  std::vector<FixMessage> run() {
    const std::size_t n = log_.size();
    const char* s = log_.data();
    std::size_t i = 0;
    while (i < n) {
      if (progress_ != nullptr && i >= next_report_) {
        if (!(*progress_)(i)) return records_.take();
        next_report_ = i + step_;
      }
      std::size_t stop = next_stop_byte(s, i, n);
      if (copying_) copy_.append(s + i, stop - i);
      if (stop == n) break;
      i = stop;
      std::string_view rest = log_.substr(i);
      std::size_t replaced = rest[0] == '\x01' ? 1 : rest.starts_with("\\x01") ? 4 : rest.starts_with("^A") ? 2 : 0;
      if (replaced != 0) {
        start_copying(i);
        copy_.push_back('|');
        i += replaced;
      } else if (i >= piece_start_ + 2 && log_.substr(i - 2).starts_with(BEGIN) && !ends_longer_tag(i - 2)) {
        // The "8=" before this "F" are plain content bytes of the piece so far.
        if (copying_) copy_.resize(copy_.size() - 2);
        finish_piece(i - 2);
        ++boundaries_;
        i += BEGIN.size() - 2;
        piece_start_ = i;
        follows_begin_ = true;
      } else {
        if (copying_) copy_.push_back(rest[0]);
        i += 1;
      }
    }
    finish_piece(n);
    if (records_.empty() && boundaries_ > 0) {
      // Only "8=FIX" and whitespace: no delimiter to replace, so the log itself is
      // its normalised text, and it is the one chunk.
      records_.add(log_, n);
    }
    return records_.take();
  }

 private:
  // Switches to copying the piece, which so far is plain log text from piece_start_.
  void start_copying(std::size_t at) {
    if (copying_) return;
    copy_.append(log_.substr(piece_start_, at - piece_start_));
    copying_ = true;
  }

  // The normalised piece from its start up to `end` in the log.
  std::string_view piece_until(std::size_t end) const {
    return copying_ ? std::string_view(copy_).substr(BEGIN.size()) : log_.substr(piece_start_, end - piece_start_);
  }

  // Whether the piece up to the "8=FIX" at `at` ends with "|" and one or more digits,
  // so that this "8=FIX" is the end of a tag such as 58 or 448 rather than a new
  // message. Looks back only over the digits, which lie after the previous "8=FIX":
  // linear overall.
  bool ends_longer_tag(std::size_t at) const {
    std::string_view piece = piece_until(at);
    if (copying_) piece.remove_suffix(2);  // the "8=" already copied
    std::size_t digits_start = piece.size();
    while (digits_start > 0 && is_digit(piece[digits_start - 1])) --digits_start;
    return digits_start < piece.size() && digits_start > 0 && piece[digits_start - 1] == '|';
  }

  void finish_piece(std::size_t end) {
    std::string_view piece = piece_until(end);
    std::size_t lead = leading_whitespace_size(piece);
    if (lead != piece.size()) {
      std::size_t size = piece.size() - lead - trailing_whitespace_size(piece);
      if (!copying_ && lead == 0 && follows_begin_) {
        records_.add(log_.substr(piece_start_ - BEGIN.size(), BEGIN.size() + size), end);
      } else {
        start_copying(end);
        // Put "8=FIX" right in front of the trimmed piece, over whitespace that is
        // dropped anyway.
        copy_.replace(lead, BEGIN.size(), BEGIN);
        records_.add(std::string_view(copy_).substr(lead, BEGIN.size() + size), end);
      }
    }
    copy_.resize(BEGIN.size());
    copying_ = false;
  }

  std::string_view log_;
  const std::function<bool(std::size_t)>* progress_ = nullptr;
  std::size_t step_ = 0;
  std::size_t next_report_ = 0;
  std::size_t piece_start_ = 0;
  bool follows_begin_ = false;  // the piece follows an "8=FIX" in the log
  bool copying_ = false;        // the piece so far is in copy_
  std::string copy_;
  std::size_t boundaries_ = 0;
  detail::RecordCollector records_;
};

}  // namespace

std::vector<FixMessage> parse_messages(std::string_view log) { return Splitter(log).run(); }

std::vector<FixMessage> parse_messages(std::string_view log, const std::function<bool(std::size_t)>& progress,
                                       std::size_t step) {
  return Splitter(log, progress, step).run();
}

}  // namespace tagwright::parser
