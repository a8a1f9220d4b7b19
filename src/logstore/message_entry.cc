#include "logstore/message_entry.h"

#include <algorithm>
#include <cstring>
#include <optional>
#include <span>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "dictionary/tags.h"
#include "parser/log_cuts.h"
#include "parser/whitespace.h"

namespace tagwright::logstore {
namespace {

bool may_be_whitespace(unsigned char c) { return c <= 0x20 || c >= 0x80; }

// Walks the fields of a trimmed message text as parse_message would read them (pieces between
// delimiters, trimmed), handing each piece that is not blank to `on_field(piece, last)`. The first
// piece continues the "8=FIX" in front of the text (in a chunk, it is that "8=FIX..."), so it is
// never handed over.
template <typename OnField>
class FieldWalk {
 public:
  // `delimiters` are those of the piece to be read as "|" besides "|" itself (none lies in the
  // whitespace trimmed off its ends; a chunk has none); `text_start` is where the text lies in the
  // log.
  FieldWalk(std::string_view text, std::span<const Delimiter> delimiters, std::uint64_t text_start, OnField& on_field)
      : text_(text), delimiters_(delimiters), text_start_(text_start), on_field_(on_field) {}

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
    on_field_(piece, last);
  }

  static constexpr std::size_t NOT_SEARCHED = SIZE_MAX;

  std::string_view text_;
  std::span<const Delimiter> delimiters_;
  std::uint64_t text_start_;
  OnField& on_field_;
  std::size_t next_delimiter_ = 0;
  std::size_t bar_ = NOT_SEARCHED;  // the next "|" at or after the last search, or the end
};

template <typename OnField>
void walk_fields(std::string_view text, std::span<const Delimiter> delimiters, std::uint64_t text_start,
                 OnField on_field) {
  FieldWalk<OnField>(text, delimiters, text_start, on_field).run();
}

// The value of a field piece when its tag is `tag`, of two digits (every tag read here has two).
std::optional<std::string_view> value_of(std::string_view piece, std::string_view tag) {
  if (piece.size() < 3 || piece[2] != '=' || piece.substr(0, 2) != tag) return std::nullopt;
  return piece.substr(3);
}

void hold_msg_type(MessageSpan& span, std::string_view type) {
  span.type = {};
  if (type.size() > HELD_TYPE_BYTES) {
    span.type_size = MessageSpan::TYPE_NOT_HELD;
    return;
  }
  std::copy(type.begin(), type.end(), span.type.begin());
  span.type_size = static_cast<std::uint8_t>(type.size());
}

}  // namespace

std::optional<MessageSpan> describe_piece(const Piece& piece) {
  const std::size_t lead = parser::leading_whitespace_size(piece.bytes);
  if (lead == piece.bytes.size()) return std::nullopt;
  const std::size_t size = piece.bytes.size() - lead - parser::trailing_whitespace_size(piece.bytes);
  const std::string_view text = piece.bytes.substr(lead, size);

  MessageSpan span;
  span.start = piece.start + lead;
  span.size = size;
  if (piece.follows_begin && lead == 0 && !piece.has_delimiters) span.flags |= MessageSpan::IN_PLACE;
  walk_fields(text, piece.delimiters, span.start, [&span](std::string_view field, bool last) {
    // A field after a CheckSum: the message goes on past it (its writer may not be done yet).
    span.flags &= static_cast<std::uint8_t>(~MessageSpan::CHECKSUM_ENDED);
    if (field.size() < 3 || field[2] != '=') return;
    if (value_of(field, tags::CHECK_SUM.text)) {
      if (!last) span.flags |= MessageSpan::CHECKSUM_ENDED;
    } else if (const auto type = value_of(field, tags::MSG_TYPE.text)) {
      hold_msg_type(span, *type);
    }
  });
  return span;
}

ChunkValues chunk_values(std::string_view chunk) {
  ChunkValues values;
  walk_fields(chunk, {}, 0, [&values](std::string_view field, bool) {
    if (field.size() < 3 || field[2] != '=') return;
    if (const auto type = value_of(field, tags::MSG_TYPE.text)) {
      values.msg_type = *type;
    } else if (const auto client = value_of(field, tags::CL_ORD_ID.text)) {
      values.client_order_id = *client;
    } else if (const auto orig = value_of(field, tags::ORIG_CL_ORD_ID.text)) {
      values.orig_client_order_id = *orig;
    } else if (const auto order = value_of(field, tags::ORDER_ID.text)) {
      values.order_id = *order;
    }
  });
  return values;
}

namespace {

template <std::size_t N>
void put_little_endian(std::array<std::uint8_t, N>& bytes, std::uint64_t value) {
  for (std::size_t k = 0; k < N; ++k) bytes[k] = static_cast<std::uint8_t>(value >> (8 * k));
}

template <std::size_t N>
std::uint64_t little_endian(const std::array<std::uint8_t, N>& bytes) {
  std::uint64_t value = 0;
  for (std::size_t k = 0; k < N; ++k) value |= std::uint64_t{bytes[k]} << (8 * k);
  return value;
}

}  // namespace

Entry pack_entry(const MessageSpan& span, std::uint64_t base) {
  Entry entry;
  put_little_endian(entry.delta, span.start - base);
  entry.flags_and_type_size = static_cast<std::uint8_t>(span.flags | span.type_size << MessageSpan::FLAG_BITS);
  entry.type = span.type;
  put_little_endian(entry.size, std::min<std::uint64_t>(span.size, Entry::LONG_SIZE));
  return entry;
}

MessageSpan unpack_entry(const Entry& entry, std::uint64_t base) {
  constexpr std::uint8_t FLAG_MASK = (1 << MessageSpan::FLAG_BITS) - 1;
  MessageSpan span;
  span.start = base + little_endian(entry.delta);
  span.size = little_endian(entry.size);
  span.flags = entry.flags_and_type_size & FLAG_MASK;
  span.type_size = static_cast<std::uint8_t>(entry.flags_and_type_size >> MessageSpan::FLAG_BITS);
  span.type = entry.type;
  return span;
}

std::optional<std::string_view> held_msg_type(const MessageSpan& span) {
  if (span.type_size > HELD_TYPE_BYTES) return std::nullopt;
  return std::string_view(span.type.data(), span.type_size);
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

std::string chunk_text(std::string_view raw, std::uint8_t flags) {
  std::string chunk;
  chunk_text_into(raw, flags, chunk);
  return chunk;
}

void chunk_text_into(std::string_view raw, std::uint8_t flags, std::string& chunk) {
  if (flags & MessageSpan::WHOLE_LOG) {
    chunk.assign(raw);
    return;
  }
  chunk.resize(parser::MESSAGE_BEGIN.size() + raw.size());
  chunk.resize(write_chunk_text(raw, flags, chunk.data()));
}

std::size_t write_chunk_text(std::string_view raw, std::uint8_t flags, char* out) {
  std::memcpy(out, parser::MESSAGE_BEGIN.data(), parser::MESSAGE_BEGIN.size());
  char* at = out + parser::MESSAGE_BEGIN.size();
  if (flags & MessageSpan::IN_PLACE) {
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
  return chunk_text(trimmed, piece.has_delimiters ? 0 : MessageSpan::IN_PLACE);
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
  bytes.shrink_to(write_chunk_text(raw, has_delimiters ? 0 : MessageSpan::IN_PLACE, bytes.data()));
  return true;
}

}  // namespace tagwright::logstore
