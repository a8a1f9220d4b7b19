#include "parser/message_builder.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <bit>
#include <cstring>

#include "dictionary/tags.h"
#include "dictionary/text_ids.h"
#include "parser/labels.h"
#include "parser/whitespace.h"

namespace tagwright::parser::detail {
namespace {

// A summary member while the chunk is read: offsets into the chunk, because the
// message's own copy of the text does not exist yet.
struct Span {
  std::size_t start = 0;
  std::size_t size = 0;
};

struct Summary {
  Span time, sender, target, msg_type, client_order_id, order_qty, symbol, text;
  std::string_view label, side;
};

// A piece of a chunk: from where it starts to `end` (the next "|", or the chunk's end),
// with its first "=" at `eq`, or `eq` == `end` when it has none.
struct Piece {
  std::size_t eq;
  std::size_t end;
};

// The piece starting at `pos`. Most fields are a few bytes long: one sixteen-byte look
// finds both the "=" and the "|" where the processor has SSE2.
Piece piece_at(const char* s, std::size_t pos, std::size_t n) {
#if defined(__SSE2__)
  if (pos + 16 <= n) {
    __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + pos));
    auto bars = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('|'))));
    if (bars != 0) {
      unsigned before_bar = (bars & (0u - bars)) - 1;
      auto eqs = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('=')))) & before_bar;
      std::size_t end = pos + static_cast<std::size_t>(std::countr_zero(bars));
      return {eqs != 0 ? pos + static_cast<std::size_t>(std::countr_zero(eqs)) : end, end};
    }
  }
#endif
  std::size_t eq = pos;
  while (eq < n && s[eq] != '=' && s[eq] != '|') ++eq;
  if (eq == n || s[eq] == '|') return {eq, eq};
  const void* bar = std::memchr(s + eq, '|', n - eq);
  return {eq, bar ? static_cast<std::size_t>(static_cast<const char*>(bar) - s) : n};
}

// Whether a piece that starts or ends with byte `c` may have whitespace to trim there.
// Most start and end with a printable ASCII character and need no further look.
bool may_have_whitespace(char c) {
  auto byte = static_cast<unsigned char>(c);
  return byte <= 0x20 || byte >= 0x80;
}

template <typename Record>
class FieldReader {
 public:
  FieldReader(std::string_view chunk, std::vector<Record>& records) : chunk_(chunk), records_(records) {
    records_.clear();
  }

  Summary read() {
    const char* s = chunk_.data();
    const std::size_t n = chunk_.size();
    std::size_t pos = 0;
    while (true) {
      // Trimming cannot move the piece's first "=", which is not whitespace.
      auto [eq, end] = piece_at(s, pos, n);
      if (eq != end) read_field(chunk_.substr(pos, eq - pos), chunk_.substr(eq + 1, end - eq - 1));
      if (end == n) break;
      pos = end + 1;
    }
    return summary_;
  }

 private:
  Span span_of(std::string_view part) const {
    return {static_cast<std::size_t>(part.data() - chunk_.data()), part.size()};
  }

  // The piece `before` "=" `after`, trimmed at its two ends.
  void read_field(std::string_view before, std::string_view after) {
    std::string_view tag = before;
    if (!tag.empty() && may_have_whitespace(tag.front())) tag.remove_prefix(leading_whitespace_size(tag));
    std::string_view value = after;
    if (!value.empty() && may_have_whitespace(value.back())) value.remove_suffix(trailing_whitespace_size(value));

    int key = dictionary::tag_key_number(tag);
    dictionary::TextId description = dictionary::value_description_id(key, value);
    using Offset = decltype(Record::tag_start);
    records_.push_back(Record{
        static_cast<Offset>(tag.data() - chunk_.data()),
        static_cast<Offset>(tag.size()),
        static_cast<Offset>(value.size()),
        dictionary::tag_name_id(key),
        description,
    });

    switch (key) {
      case tags::SENDING_TIME.number: summary_.time = span_of(time_of_day(value)); break;
      case tags::SENDER_COMP_ID.number: summary_.sender = span_of(value); break;
      case tags::TARGET_COMP_ID.number: summary_.target = span_of(value); break;
      case tags::MSG_TYPE.number:
        summary_.msg_type = span_of(value);
        summary_.label = dictionary::text(description);  // the message type's name
        break;
      case tags::CL_ORD_ID.number: summary_.client_order_id = span_of(value); break;
      case tags::SIDE.number: summary_.side = dictionary::text(description); break;  // the side's name
      case tags::ORDER_QTY.number: summary_.order_qty = span_of(value); break;
      case tags::SYMBOL.number: summary_.symbol = span_of(value); break;
      case tags::TEXT.number: summary_.text = span_of(value); break;
      case tags::EXEC_TYPE.number:
        if (auto label = exec_type_label(value)) summary_.label = *label;
        break;
      default: break;
    }
  }

  std::string_view chunk_;
  std::vector<Record>& records_;
  Summary summary_;
};

template <typename Record>
FixMessage build_message(std::string_view chunk, std::vector<Record>& records, RecordArena* arena) {
  Summary summary = FieldReader<Record>(chunk, records).read();
  FixMessage message;
  message.fields = FieldList::from_records(std::span<const Record>(records), chunk, arena);
  std::string_view text = message.fields.source();
  auto view = [&](Span s) { return s.size == 0 ? std::string_view{} : text.substr(s.start, s.size); };
  message.time = view(summary.time);
  message.sender = view(summary.sender);
  message.target = view(summary.target);
  message.msg_type = view(summary.msg_type);
  message.label = summary.label;
  message.client_order_id = view(summary.client_order_id);
  message.side = summary.side;
  message.order_qty = view(summary.order_qty);
  message.symbol = view(summary.symbol);
  message.text = view(summary.text);
  return message;
}

}  // namespace

FixMessage MessageBuilder::build(std::string_view chunk, RecordWidth width) {
  if (width == RecordWidth::wide || chunk.size() > NARROW_TEXT_LIMIT) return build_message(chunk, wide_, arena_);
  if (width == RecordWidth::narrow || chunk.size() > COMPACT_TEXT_LIMIT) return build_message(chunk, narrow_, arena_);
  return build_message(chunk, compact_, arena_);
}

}  // namespace tagwright::parser::detail
