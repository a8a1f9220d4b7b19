#include "logstore/message_entry.h"

#include <algorithm>
#include <cstring>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "dictionary/tags.h"
#include "parser/log_cuts.h"
#include "parser/whitespace.h"

namespace tagwright::logstore {
namespace {

bool may_be_whitespace(unsigned char c) { return c <= 0x20 || c >= 0x80; }



// The index of a tag the entry keeps, or -1.
int indexed_tag(std::string_view tag) {
  if (tag == tags::MSG_TYPE.text) return static_cast<int>(IndexedTag::msg_type);
  if (tag == tags::CL_ORD_ID.text) return static_cast<int>(IndexedTag::client_order_id);
  if (tag == tags::ORIG_CL_ORD_ID.text) return static_cast<int>(IndexedTag::orig_client_order_id);
  if (tag == tags::ORDER_ID.text) return static_cast<int>(IndexedTag::order_id);
  return -1;
}

// Reads the fields of a trimmed message text as parse_message would (pieces between delimiters,
// trimmed, split at their first "="), noting the indexed tags' values and the CheckSum. The first
// piece continues the "8=FIX" in front of the text, so it is never one of the indexed tags.
class FieldSpotter {
 public:
  // `delimiters` are those of the piece (none lies in the whitespace trimmed off its ends);
  // `text_start` is where the text lies in the log.
  FieldSpotter(std::string_view text, Entry& entry, std::span<const Delimiter> delimiters, std::uint64_t text_start)
      : text_(text), entry_(entry), delimiters_(delimiters), text_start_(text_start) {}

  void run() {
    std::size_t pos = 0;
    bool first = true;
    while (true) {
      std::size_t end = 0, next = 0;
      find_delimiter(pos, end, next);
      const bool last = end == text_.size();
      if (!first) read_field(pos, end, last);
      first = false;
      if (last) break;
      pos = next;
    }
  }

 private:
  // The next delimiter ("|" or one to be read as "|") at or after `pos`: where it starts and ends.
  // The walk that cut the piece found the others; a "|" is searched for here.
  void find_delimiter(std::size_t pos, std::size_t& end, std::size_t& next) {
    if (bar_ < pos || bar_ == NOT_SEARCHED) {
      const void* bar = std::memchr(text_.data() + pos, '|', text_.size() - pos);
      bar_ = bar ? static_cast<std::size_t>(static_cast<const char*>(bar) - text_.data()) : text_.size();
    }
    end = next = bar_;
    if (bar_ < text_.size()) next = bar_ + 1;
    if (next_delimiter_ < delimiters_.size()) {
      const Delimiter& d = delimiters_[next_delimiter_];
      const auto at = static_cast<std::size_t>(d.at - text_start_);
      if (at < end) {
        end = std::min(at, text_.size());
        next = at + static_cast<std::size_t>(d.size);
        ++next_delimiter_;
        if (end == text_.size()) next = end;
      }
    }
  }

  void read_field(std::size_t begin, std::size_t end, bool last) {
    std::string_view piece = text_.substr(begin, end - begin);
    if (piece.empty()) return;
    if (may_be_whitespace(static_cast<unsigned char>(piece.front())) ||
        may_be_whitespace(static_cast<unsigned char>(piece.back()))) {
      piece = parser::trim_whitespace(piece);
      if (piece.empty()) return;
    }
    // A field after a CheckSum: the message goes on past it (its writer may not be done yet).
    entry_.flags &= static_cast<std::uint16_t>(~Entry::CHECKSUM_ENDED);
    // Every tag the entry looks for has two digits: the piece starts with them and "=".
    if (piece.size() < 3 || piece[2] != '=') return;
    const std::string_view tag = piece.substr(0, 2);
    const std::size_t eq = 2;
    if (tag == tags::CHECK_SUM.text) {
      if (!last) entry_.flags |= Entry::CHECKSUM_ENDED;
      return;
    }
    const int spot = indexed_tag(tag);
    if (spot < 0) return;
    const std::string_view value = piece.substr(eq + 1);
    entry_.spot_offset[spot] = static_cast<std::uint32_t>(value.data() - text_.data());
    entry_.spot_size[spot] =
        value.size() >= Entry::LONG_SIZE_MARK ? Entry::LONG_SIZE_MARK : static_cast<std::uint16_t>(value.size());
    if (spot == static_cast<int>(IndexedTag::msg_type) && value.size() <= entry_.short_type.size()) {
      entry_.short_type = {};
      std::copy(value.begin(), value.end(), entry_.short_type.begin());
    }
  }

  static constexpr std::size_t NOT_SEARCHED = SIZE_MAX;

  std::string_view text_;
  Entry& entry_;
  std::span<const Delimiter> delimiters_;
  std::uint64_t text_start_;
  std::size_t next_delimiter_ = 0;
  std::size_t bar_ = NOT_SEARCHED;  // the next "|" at or after the last search, or the end
};

}  // namespace

std::optional<Entry> describe_piece(const Piece& piece, std::uint64_t* long_size) {
  const std::size_t lead = parser::leading_whitespace_size(piece.bytes);
  if (lead == piece.bytes.size()) return std::nullopt;
  const std::size_t size = piece.bytes.size() - lead - parser::trailing_whitespace_size(piece.bytes);
  const std::string_view text = piece.bytes.substr(lead, size);

  Entry entry;
  entry.start = piece.start + lead;
  if (piece.follows_begin && lead == 0 && !piece.has_delimiters) entry.flags |= Entry::IN_PLACE;
  if (size >= UINT32_MAX) {
    entry.size = UINT32_MAX;
    if (long_size) *long_size = size;
    entry.flags |= Entry::NO_SPOTS;
  } else {
    entry.size = static_cast<std::uint32_t>(size);
  }
  FieldSpotter(text, entry, piece.delimiters, piece.start + lead).run();
  return entry;
}

namespace {

// Copies `raw` to `out` (room for raw.size() bytes) with each SOH byte as "|", up to its first "^"
// or "\\" (which may start a written-out delimiter); returns how many bytes it copied. `out` may
// lie where `raw` does or before it: each byte is read before it is written over.
std::size_t copy_with_soh_as_bar(std::string_view raw, char* out) {
  const char* in = raw.data();
  const std::size_t size = raw.size();
  std::size_t i = 0;
#if defined(__SSE2__)
  const __m128i soh = _mm_set1_epi8('\x01');
  const __m128i bar = _mm_set1_epi8('|');
  const __m128i caret = _mm_set1_epi8('^');
  const __m128i backslash = _mm_set1_epi8('\\');
  for (; i + 16 <= size; i += 16) {
    const __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(in + i));
    if (_mm_movemask_epi8(_mm_or_si128(_mm_cmpeq_epi8(bytes, caret), _mm_cmpeq_epi8(bytes, backslash))) != 0) {
      break;
    }
    const __m128i is_soh = _mm_cmpeq_epi8(bytes, soh);
    const __m128i replaced = _mm_or_si128(_mm_and_si128(is_soh, bar), _mm_andnot_si128(is_soh, bytes));
    _mm_storeu_si128(reinterpret_cast<__m128i*>(out + i), replaced);
  }
#endif
  for (; i < size; ++i) {
    const char c = in[i];
    if (c == '^' || c == '\\') return i;
    out[i] = c == '\x01' ? '|' : c;
  }
  return i;
}

}  // namespace

std::string chunk_text(std::string_view raw, std::uint16_t flags) {
  std::string chunk;
  chunk_text_into(raw, flags, chunk);
  return chunk;
}

void chunk_text_into(std::string_view raw, std::uint16_t flags, std::string& chunk) {
  if (flags & Entry::WHOLE_LOG) {
    chunk.assign(raw);
    return;
  }
  chunk.resize(parser::MESSAGE_BEGIN.size() + raw.size());
  chunk.resize(write_chunk_text(raw, flags, chunk.data()));
}

std::size_t write_chunk_text(std::string_view raw, std::uint16_t flags, char* out) {
  std::memcpy(out, parser::MESSAGE_BEGIN.data(), parser::MESSAGE_BEGIN.size());
  char* at = out + parser::MESSAGE_BEGIN.size();
  if (flags & Entry::IN_PLACE) {
    std::memmove(at, raw.data(), raw.size());
    return parser::MESSAGE_BEGIN.size() + raw.size();
  }
  // Most logs delimit with SOH bytes alone: then the text is copied with each SOH made "|" in one
  // pass. A "^" or "\\" may start a written-out delimiter ("^A", "\\x01") that shortens the text:
  // from the first one on, the text is copied piece by piece.
  std::size_t i = copy_with_soh_as_bar(raw, at);
  at += i;
  while (i < raw.size()) {
    // The scan that cut the log stops at the same bytes (and at "F", plain content here).
    const std::size_t run = parser::detail::next_cut_stop(raw.data(), i, raw.size());
    std::memmove(at, raw.data() + i, run - i);
    at += run - i;
    if (run == raw.size()) break;
    if (std::size_t size = parser::delimiter_size_at(raw, run)) {
      *at++ = '|';
      i = run + size;
    } else {
      *at++ = raw[run];
      i = run + 1;
    }
  }
  return static_cast<std::size_t>(at - out);
}

std::optional<std::string> piece_chunk(const Piece& piece) {
  const std::string_view trimmed = parser::trim_whitespace(piece.bytes);
  if (trimmed.empty()) return std::nullopt;
  return chunk_text(trimmed, piece.has_delimiters ? 0 : Entry::IN_PLACE);
}

bool piece_chunk_in_place(ByteBuffer& bytes, std::size_t piece_begin, bool has_delimiters) {
  const std::string_view piece = bytes.view().substr(piece_begin);
  const std::size_t lead = parser::leading_whitespace_size(piece);
  if (lead == piece.size()) return false;
  const std::size_t size = piece.size() - lead - parser::trailing_whitespace_size(piece);
  std::size_t from = piece_begin + lead;
  // The chunk is written from the buffer's start, "8=FIX" first: a text too near the start to
  // leave room for it moves right first.
  if (from < parser::MESSAGE_BEGIN.size()) {
    const std::size_t room = parser::MESSAGE_BEGIN.size() - from;
    bytes.grow(room);
    std::memmove(bytes.data() + from + room, bytes.data() + from, size);
    from += room;
  }
  const std::string_view raw(bytes.data() + from, size);
  bytes.shrink_to(write_chunk_text(raw, has_delimiters ? 0 : Entry::IN_PLACE, bytes.data()));
  return true;
}

std::optional<std::string_view> short_msg_type(const Entry& entry) {
  const auto spot = static_cast<std::size_t>(IndexedTag::msg_type);
  const std::uint16_t size = entry.spot_size[spot];
  if (entry.flags & Entry::NO_SPOTS || size > entry.short_type.size()) return std::nullopt;
  return std::string_view(entry.short_type.data(), size);
}

}  // namespace tagwright::logstore
