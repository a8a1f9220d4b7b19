#include "parser/message_builder.h"

#include <cstring>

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

bool may_have_whitespace(unsigned char c) { return c <= 0x20 || c >= 0x80; }

// The piece without whitespace at its ends. Most pieces start and end with a printable
// ASCII character and need no look at all.
std::string_view trim_piece(std::string_view piece) {
  if (piece.empty()) return piece;
  if (!may_have_whitespace(static_cast<unsigned char>(piece.front())) &&
      !may_have_whitespace(static_cast<unsigned char>(piece.back()))) {
    return piece;
  }
  return trim_whitespace(piece);
}

template <typename Record>
class FieldReader {
 public:
  FieldReader(std::string_view chunk, std::vector<Record>& records) : chunk_(chunk), records_(records) {
    records_.clear();
  }

  Summary read() {
    std::size_t pos = 0;
    const std::size_t n = chunk_.size();
    while (true) {
      const void* bar = pos < n ? std::memchr(chunk_.data() + pos, '|', n - pos) : nullptr;
      std::size_t end = bar ? static_cast<std::size_t>(static_cast<const char*>(bar) - chunk_.data()) : n;
      read_piece(chunk_.substr(pos, end - pos));
      if (!bar) break;
      pos = end + 1;
    }
    return summary_;
  }

 private:
  Span span_of(std::string_view part) const {
    return {static_cast<std::size_t>(part.data() - chunk_.data()), part.size()};
  }

  void read_piece(std::string_view piece) {
    piece = trim_piece(piece);
    if (piece.empty()) return;
    const void* eq = std::memchr(piece.data(), '=', piece.size());
    if (!eq) return;
    std::size_t tag_size = static_cast<std::size_t>(static_cast<const char*>(eq) - piece.data());
    std::string_view tag = piece.substr(0, tag_size);
    std::string_view value = piece.substr(tag_size + 1);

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
      case 52: summary_.time = span_of(time_of_day(value)); break;
      case 49: summary_.sender = span_of(value); break;
      case 56: summary_.target = span_of(value); break;
      case 35:
        summary_.msg_type = span_of(value);
        summary_.label = dictionary::text(description);  // the message type's name
        break;
      case 11: summary_.client_order_id = span_of(value); break;
      case 54: summary_.side = dictionary::text(description); break;  // the side's name
      case 38: summary_.order_qty = span_of(value); break;
      case 55: summary_.symbol = span_of(value); break;
      case 58: summary_.text = span_of(value); break;
      case 150:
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
  std::string_view text = message.fields.text();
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
