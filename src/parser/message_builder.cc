#include "parser/message_builder.h"

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include <bit>
#include <cstring>
#include <new>

#include "dictionary/chain_names.h"
#include "dictionary/tags.h"
#include "dictionary/text_ids.h"
#include "parser/delimiter_scan.h"
#include "parser/labels.h"
#include "parser/logon_default.h"
#include "parser/soh_as_bar.h"
#include "parser/whitespace.h"

namespace tagwright::parser::detail {
namespace {

// A text longer than this has its "|" and "=" searched for rather than marked as bits, which
// would take a quarter of its size: a long message then costs little more than its text.
constexpr std::size_t LONGEST_MARKED_TEXT = std::size_t{4} << 20;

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

// How fields are named: by the built-in tables, or by one chain of a richer vocabulary.
struct BuiltInNaming {
  dictionary::FieldIds field(std::string_view tag, std::string_view value) const {
    return dictionary::field_ids(tag, value);
  }
  std::string_view text(dictionary::TextId id) const { return dictionary::text(id); }
};

struct ChainNaming {
  const dictionary::Vocabulary& vocabulary;
  const dictionary::ChainNames& names;

  dictionary::FieldIds field(std::string_view tag, std::string_view value) const {
    const int key = dictionary::chain_tag_number(tag);
    return {key, names.tag_name_id(key), names.value_description_id(key, value)};
  }
  std::string_view text(dictionary::TextId id) const { return vocabulary.text(id); }
};

// Whether `c` delimits fields.
template <FieldDelimiters delimiters>
bool is_delimiter(char c) {
  return c == '|' || (delimiters == FieldDelimiters::bar_and_soh && c == '\x01');
}

// A piece of a chunk: from where it starts to `end` (the next delimiter, or the chunk's
// end), with its first "=" at `eq`, or `eq` == `end` when it has none.
struct Piece {
  std::size_t eq;
  std::size_t end;
};

// The piece starting at `pos`. Most fields are a few bytes long: one sixteen-byte look
// finds both the "=" and the delimiter where the processor has SSE2.
template <FieldDelimiters delimiters>
Piece piece_at(const char* s, std::size_t pos, std::size_t n) {
#if defined(__SSE2__)
  if (pos + 16 <= n) {
    __m128i bytes = _mm_loadu_si128(reinterpret_cast<const __m128i*>(s + pos));
    __m128i is_bar = _mm_cmpeq_epi8(bytes, _mm_set1_epi8('|'));
    if constexpr (delimiters == FieldDelimiters::bar_and_soh) {
      is_bar = _mm_or_si128(is_bar, _mm_cmpeq_epi8(bytes, _mm_set1_epi8('\x01')));
    }
    auto bars = static_cast<unsigned>(_mm_movemask_epi8(is_bar));
    if (bars != 0) {
      unsigned before_bar = (bars & (0u - bars)) - 1;
      auto eqs = static_cast<unsigned>(_mm_movemask_epi8(_mm_cmpeq_epi8(bytes, _mm_set1_epi8('=')))) & before_bar;
      std::size_t end = pos + static_cast<std::size_t>(std::countr_zero(bars));
      return {eqs != 0 ? pos + static_cast<std::size_t>(std::countr_zero(eqs)) : end, end};
    }
  }
#endif
  std::size_t eq = pos;
  while (eq < n && s[eq] != '=' && !is_delimiter<delimiters>(s[eq])) ++eq;
  if (eq == n || s[eq] != '=') return {eq, eq};
  if constexpr (delimiters == FieldDelimiters::bar) {
    const void* bar = std::memchr(s + eq, '|', n - eq);
    return {eq, bar ? static_cast<std::size_t>(static_cast<const char*>(bar) - s) : n};
  }
  std::size_t end = eq;
  while (end < n && !is_delimiter<delimiters>(s[end])) ++end;
  return {eq, end};
}

// Whether a piece that starts or ends with byte `c` may have whitespace to trim there.
// Most start and end with a printable ASCII character and need no further look.
bool may_have_whitespace(char c) {
  auto byte = static_cast<unsigned char>(c);
  return byte <= 0x20 || byte >= 0x80;
}

template <typename Record, typename Naming, typename Delimiters>
class FieldReader {
 public:
  // `out` has room for a record per piece: one more than the chunk has "|" (`bits` has
  // marked the chunk: a DelimiterBits or a DelimiterScan).
  FieldReader(std::string_view chunk, Record* out, const Delimiters& bits, const Naming& naming)
      : chunk_(chunk), out_(out), bits_(bits), naming_(naming) {}

  Summary read() {
    const char* s = chunk_.data();
    const std::size_t n = chunk_.size();
    std::size_t pos = 0;
    while (true) {
      // Trimming cannot move the piece's first "=", which is not whitespace.
      const std::size_t end = bits_.next_bar(pos);
      const std::size_t eq = bits_.next_equals(pos, end);
      if (eq != end) read_field(std::string_view(s + pos, eq - pos), std::string_view(s + eq + 1, end - eq - 1));
      if (end == n) break;
      pos = end + 1;
    }
    return summary_;
  }

  // How many records read() wrote.
  std::size_t count() const { return count_; }

 private:
  Span span_of(std::string_view part) const {
    return {static_cast<std::size_t>(part.data() - chunk_.data()), part.size()};
  }

  // The piece `before` "=" `after`, trimmed at its two ends.
  [[gnu::always_inline]] void read_field(std::string_view before, std::string_view after) {
    std::string_view tag = before;
    if (!tag.empty() && may_have_whitespace(tag.front())) tag.remove_prefix(leading_whitespace_size(tag));
    std::string_view value = after;
    if (!value.empty() && may_have_whitespace(value.back())) value.remove_suffix(trailing_whitespace_size(value));

    const auto [key, name, description] = naming_.field(tag, value);
    using Offset = decltype(Record::tag_start);
    new (out_ + count_++) Record{
        static_cast<Offset>(tag.data() - chunk_.data()),
        static_cast<Offset>(tag.size()),
        static_cast<Offset>(value.size()),
        name,
        description,
    };

    switch (key) {
      case tags::SENDING_TIME.number: summary_.time = span_of(time_of_day(value)); break;
      case tags::SENDER_COMP_ID.number: summary_.sender = span_of(value); break;
      case tags::TARGET_COMP_ID.number: summary_.target = span_of(value); break;
      case tags::MSG_TYPE.number:
        summary_.msg_type = span_of(value);
        summary_.label = naming_.text(description);  // the message type's name
        break;
      case tags::CL_ORD_ID.number: summary_.client_order_id = span_of(value); break;
      case tags::SIDE.number: summary_.side = naming_.text(description); break;  // the side's name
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
  Record* out_;
  std::size_t count_ = 0;
  const Delimiters& bits_;
  const Naming& naming_;
  Summary summary_;
};

// The message, its fields named by `naming` under `default_appl_ver_id`. Its text is a copy of
// `chunk`, or, given `taken` (the memory `chunk` lies in, at its start) and no arena, `chunk`
// itself, taken over.
//
// With FieldDelimiters::bar_and_soh, `bits` is a DelimiterBits and an arena is given: the text is
// written into the arena with its SOH bytes as "|".
template <FieldDelimiters delimiters, typename Record, typename Naming, typename Delimiters>
FixMessage build_message(std::string_view chunk, memory::MallocBytes* taken, std::vector<Record>& records,
                         Delimiters& bits, RecordArena* arena, const Naming& naming,
                         dictionary::VocabularyId vocabulary,
                         dictionary::ApplVerCode default_appl_ver_id = dictionary::ApplVerCode::none) {
  if constexpr (delimiters == FieldDelimiters::bar_and_soh) {
    bits.mark_bars_and_soh(chunk);
  } else {
    bits.mark(chunk);
  }
  // With an arena, the records go straight to the message's block, at most one per piece,
  // and the text after them; the block then ends where they do.
  const std::size_t most = bits.bar_count() + 1;
  std::byte* block = nullptr;
  if (arena != nullptr) {
    block = arena->allocate(most * sizeof(Record) + chunk.size());
  } else if (records.size() < most) {
    records.resize(most);
  }
  FieldReader<Record, Naming, Delimiters> reader(chunk, block != nullptr ? reinterpret_cast<Record*>(block) : records.data(), bits,
                                     naming);
  const Summary summary = reader.read();
  const std::size_t count = reader.count();
  FixMessage message;
  if (arena != nullptr) {
    if constexpr (delimiters == FieldDelimiters::bar_and_soh) {
      copy_soh_as_bar(chunk.data(), chunk.size(), reinterpret_cast<char*>(block + count * sizeof(Record)));
    } else {
      std::memcpy(block + count * sizeof(Record), chunk.data(), chunk.size());
    }
    arena->shrink_last(block, count * sizeof(Record) + chunk.size());
    message.fields =
        FieldList::in_arena_block<Record>(block, count, chunk.size(), arena, vocabulary, default_appl_ver_id);
  } else if (taken != nullptr) {
    message.fields = FieldList::over_taken_text(std::span<const Record>(records.data(), count), std::move(*taken),
                                                chunk.size(), vocabulary, default_appl_ver_id);
  } else {
    message.fields = FieldList::from_records(std::span<const Record>(records.data(), count), chunk, nullptr,
                                             vocabulary, default_appl_ver_id);
  }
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

// A field as read from the piece [start, end) of `chunk`: the tag stripped of the
// piece's leading whitespace, the value of its trailing whitespace.
struct ChunkField {
  std::string_view tag;
  std::string_view value;
};

ChunkField field_of_piece(std::string_view chunk, std::size_t start, Piece piece) {
  std::string_view tag = chunk.substr(start, piece.eq - start);
  tag.remove_prefix(leading_whitespace_size(tag));
  std::string_view value = chunk.substr(piece.eq + 1, piece.end - piece.eq - 1);
  value.remove_suffix(trailing_whitespace_size(value));
  return {tag, value};
}

// The value of the chunk's first field when its tag is `tag`, else empty.
template <FieldDelimiters delimiters>
std::string_view first_field_value(std::string_view chunk, std::string_view tag) {
  std::size_t pos = 0;
  while (pos <= chunk.size()) {
    Piece piece = piece_at<delimiters>(chunk.data(), pos, chunk.size());
    if (piece.eq != piece.end) {
      ChunkField field = field_of_piece(chunk, pos, piece);
      return field.tag == tag ? field.value : std::string_view{};
    }
    pos = piece.end + 1;
  }
  return {};
}

// The value of the first field with tag `tag` anywhere in the chunk, else empty. Looks
// for the tag's text and checks that it begins a field, so that most chunks, which lack
// it, cost one search.
template <FieldDelimiters delimiters>
std::string_view field_value(std::string_view chunk, std::string_view tag) {
  auto find = [&](std::size_t from) -> std::size_t {
    const void* hit = memmem(chunk.data() + from, chunk.size() - from, tag.data(), tag.size());
    return hit ? static_cast<std::size_t>(static_cast<const char*>(hit) - chunk.data()) : std::string_view::npos;
  };
  for (std::size_t at = find(0); at != std::string_view::npos; at = find(at + 1)) {
    std::size_t eq = at + tag.size();
    if (eq >= chunk.size() || chunk[eq] != '=') continue;
    std::size_t bar =
        delimiters == FieldDelimiters::bar_and_soh ? chunk.find_last_of("|\x01", at) : chunk.rfind('|', at);
    std::size_t start = bar == std::string_view::npos ? 0 : bar + 1;
    if (leading_whitespace_size(chunk.substr(start, at - start)) != at - start) continue;
    return field_of_piece(chunk, start, piece_at<delimiters>(chunk.data(), start, chunk.size())).value;
  }
  return {};
}

}  // namespace

MessageBuilder::MessageBuilder(RecordArena* arena, const dictionary::Vocabulary& vocabulary)
    : arena_(arena), vocabulary_(vocabulary.id() == dictionary::BUILT_IN_VOCABULARY ? nullptr : &vocabulary) {}

template <FieldDelimiters delimiters, typename Record, typename Naming>
FixMessage MessageBuilder::build_named(std::string_view chunk, memory::MallocBytes* taken,
                                       std::vector<Record>& records, const Naming& naming,
                                       dictionary::VocabularyId vocabulary,
                                       dictionary::ApplVerCode default_appl_ver_id) {
  if constexpr (delimiters == FieldDelimiters::bar) {
    if (chunk.size() > LONGEST_MARKED_TEXT) {
      DelimiterScan scan;
      return build_message<delimiters>(chunk, taken, records, scan, arena_, naming, vocabulary, default_appl_ver_id);
    }
  }
  return build_message<delimiters>(chunk, taken, records, bits_, arena_, naming, vocabulary, default_appl_ver_id);
}

template <FieldDelimiters delimiters, typename Record>
FixMessage MessageBuilder::build_records(std::string_view chunk, memory::MallocBytes* taken,
                                         std::vector<Record>& records) {
  if (vocabulary_ == nullptr) {
    return build_named<delimiters>(chunk, taken, records, BuiltInNaming{}, dictionary::BUILT_IN_VOCABULARY,
                                   dictionary::ApplVerCode::none);
  }
  dictionary::MessageContext context;
  context.begin_string = first_field_value<delimiters>(chunk, tags::BEGIN_STRING.text);
  // Only a FIXT message is searched for its ApplVerID, which no other one's version reads.
  if (dictionary::reads_appl_ver_id(context.begin_string)) {
    context.appl_ver_id = field_value<delimiters>(chunk, tags::APPL_VER_ID.text);
  }
  context.default_appl_ver_id = default_appl_ver_id_;
  ChainNaming naming{*vocabulary_, chain_names(context)};
  FixMessage message = build_named<delimiters>(chunk, taken, records, naming, vocabulary_->id(), default_appl_ver_id_);
  if (const auto logon_default = logon_default_appl_ver_id(message)) default_appl_ver_id_ = *logon_default;
  return message;
}

// A log's messages mostly share one BeginString and session default, and so one chain: the one
// asked for last is kept for them, and only another context asks the vocabulary again.
const dictionary::ChainNames& MessageBuilder::chain_names(const dictionary::MessageContext& context) {
  const bool same = chain_ != nullptr && context.default_appl_ver_id == chain_default_appl_ver_id_ &&
                    context.begin_string == chain_begin_string_ && context.appl_ver_id == chain_appl_ver_id_;
  if (!same) {
    chain_ = vocabulary_->names_for(context);
    chain_begin_string_.assign(context.begin_string);
    chain_appl_ver_id_.assign(context.appl_ver_id);
    chain_default_appl_ver_id_ = context.default_appl_ver_id;
  }
  return *chain_;
}

FixMessage MessageBuilder::build(std::string_view chunk, RecordWidth width) {
  return build<FieldDelimiters::bar>(chunk, nullptr, width);
}

FixMessage MessageBuilder::build(memory::MallocBytes text, std::size_t size) {
  const std::string_view chunk(text.get(), size);
  return build<FieldDelimiters::bar>(chunk, &text, RecordWidth::automatic);
}

FixMessage MessageBuilder::build_log_chunk(std::string_view chunk) {
  // Without an arena, or for a text searched rather than marked, the replaced text is made first.
  if (arena_ == nullptr || chunk.size() > LONGEST_MARKED_TEXT) {
    long_chunk_.resize(chunk.size());
    copy_soh_as_bar(chunk.data(), chunk.size(), long_chunk_.data());
    FixMessage message = build(long_chunk_);
    std::string().swap(long_chunk_);
    return message;
  }
  return build<FieldDelimiters::bar_and_soh>(chunk, nullptr, RecordWidth::automatic);
}

template <FieldDelimiters delimiters>
FixMessage MessageBuilder::build(std::string_view chunk, memory::MallocBytes* taken, RecordWidth width) {
  if (width == RecordWidth::wide || chunk.size() > NARROW_TEXT_LIMIT) {
    return build_records<delimiters>(chunk, taken, wide_);
  }
  if (width == RecordWidth::narrow || chunk.size() > COMPACT_TEXT_LIMIT) {
    return build_records<delimiters>(chunk, taken, narrow_);
  }
  return build_records<delimiters>(chunk, taken, compact_);
}

}  // namespace tagwright::parser::detail
