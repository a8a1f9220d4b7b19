#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <type_traits>

#include "logstore/piece_scanner.h"

namespace tagwright::logstore {

// The most bytes of a MsgType an entry holds: every standard type has one or two, and most
// custom ones ("U1", "UCR") fit too.
inline constexpr std::size_t HELD_TYPE_BYTES = 5;

// What the index tells of one message, in full: where its text lies in the log, how it is read,
// and its MsgType when short. The message's text is the piece without its whitespace at both ends
// (`start`, `size`); the record is parse_message("8=FIX" + that text with its delimiters read as
// "|"), under the DefaultApplVerID in force at its row (which the index keeps beside the entries).
struct MessageSpan {
  static constexpr std::uint8_t IN_PLACE = 1;        // no delimiter to replace and "8=FIX" right before
  static constexpr std::uint8_t CHECKSUM_ENDED = 2;  // its last field a CheckSum (10), a delimiter after it
  static constexpr std::uint8_t WHOLE_LOG = 4;       // the log is only "8=FIX" and whitespace: its text as is
  static constexpr std::uint8_t FLAG_BITS = 3;
  // `type_size` when the MsgType is longer than HELD_TYPE_BYTES, or not read (a WHOLE_LOG text):
  // the message's text tells it.
  static constexpr std::uint8_t TYPE_NOT_HELD = HELD_TYPE_BYTES + 1;

  std::uint64_t start = 0;
  std::uint64_t size = 0;
  std::uint8_t flags = 0;
  // The MsgType's bytes, the last one given winning as in the record; an absent or empty one has
  // none. Reading every row's type (a find for "35=D", skipping heartbeats) needs no read of the log.
  std::uint8_t type_size = 0;
  std::array<char, HELD_TYPE_BYTES> type{};
};

// What the index keeps of one message (15 bytes, unaligned), in a block of entries that keeps its
// first entry's start as its base: a MessageSpan packed. Trivially copyable, no pointers, so that
// blocks of them may be written out and read back as bytes.
//
//   bytes 0-4    the text's start, less the block's base (40 bits, little-endian)
//   byte 5       the flags (bits 0-2) and the MsgType's size (bits 3-5; TYPE_NOT_HELD: not held)
//   bytes 6-10   the MsgType's bytes (as many as its size, the rest zero)
//   bytes 11-14  the text's size (little-endian); LONG_SIZE for 4 GiB or more (the store keeps
//                it apart, by start)
struct Entry {
  static constexpr unsigned DELTA_BITS = 40;
  static constexpr std::uint64_t MAX_DELTA = (std::uint64_t{1} << DELTA_BITS) - 1;
  static constexpr std::uint32_t LONG_SIZE = UINT32_MAX;

  std::array<std::uint8_t, DELTA_BITS / 8> delta;
  std::uint8_t flags_and_type_size;
  std::array<char, HELD_TYPE_BYTES> type;
  std::array<std::uint8_t, 4> size;
};
static_assert(sizeof(Entry) == 15);
static_assert(std::is_trivially_copyable_v<Entry>);

// Whether a block whose base is `base` can hold an entry for a text starting at `start`.
constexpr bool fits_block(std::uint64_t base, std::uint64_t start) {
  return start >= base && start - base <= Entry::MAX_DELTA;
}
// `span` packed for a block whose base is `base` (fits_block(base, span.start)).
Entry pack_entry(const MessageSpan& span, std::uint64_t base);
// An entry of a block whose base is `base`, unpacked; its size as kept (Entry::LONG_SIZE for a
// text of 4 GiB or more, whose size the caller knows).
MessageSpan unpack_entry(const Entry& entry, std::uint64_t base);

// The span of a piece, or none when the piece is blank (no message).
std::optional<MessageSpan> describe_piece(const Piece& piece);

// The MsgType of a span when it holds it, else none.
std::optional<std::string_view> held_msg_type(const MessageSpan& span);

// The values of the tags that tie a message to an order's life, and its MsgType, in a chunk (see
// chunk_text) as parse_message reads them: the last occurrence of each tag wins, empty when it
// does not occur. Views into `chunk`.
struct ChunkValues {
  std::string_view msg_type;
  std::string_view client_order_id;       // ClOrdID (11)
  std::string_view orig_client_order_id;  // OrigClOrdID (41)
  std::string_view order_id;              // OrderID (37)
};
ChunkValues chunk_values(std::string_view chunk);

// The chunk parse_message reads for a message whose trimmed text (as written in the log) is `raw`:
// "8=FIX" followed by `raw` with its delimiters replaced by "|". For a WHOLE_LOG entry, `raw` as is.
std::string chunk_text(std::string_view raw, std::uint8_t flags);
// The same into `chunk` (replacing what it held), which keeps its room for the next.
void chunk_text_into(std::string_view raw, std::uint8_t flags, std::string& chunk);

// The chunk of a piece that is not blank (its text trimmed, then as chunk_text), or none.
std::optional<std::string> piece_chunk(const Piece& piece);

// Writes the chunk of `raw` as chunk_text makes it (not for a WHOLE_LOG entry) to `out`, which has
// room for MESSAGE_BEGIN.size() + raw.size() bytes; returns the chunk's size. `out` may lie
// MESSAGE_BEGIN.size() bytes or more before `raw` in the same memory: each byte of `raw` is read
// before it is written over, so a chunk can be made where its text lies.
std::size_t write_chunk_text(std::string_view raw, std::uint8_t flags, char* out);

// Makes the chunk of the piece that runs from `piece_begin` to the end of `bytes` in `bytes`
// itself, which then hold the chunk alone (as piece_chunk makes it); false when the piece is blank.
// For a long piece, which is then never held twice.
bool piece_chunk_in_place(ByteBuffer& bytes, std::size_t piece_begin, bool has_delimiters);

}  // namespace tagwright::logstore
