#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "logstore/piece_scanner.h"

namespace tagwright::logstore {

// The tags whose values the index keeps for every message, by their place in Entry::spots.
enum class IndexedTag : std::uint8_t { msg_type, client_order_id, orig_client_order_id, order_id };
inline constexpr std::size_t INDEXED_TAGS = 4;

// What the index keeps of one message (40 bytes): where its text lies in the log and where the
// values of the indexed tags lie in that text. Never the parsed record.
//
// The message's text is the piece without its whitespace at both ends (`start`, `size`); the
// record is parse_message("8=FIX" + that text with its delimiters read as "|"), under the
// DefaultApplVerID in force at its row (which the index keeps beside the entries).
struct Entry {
  static constexpr std::uint16_t IN_PLACE = 1;        // no delimiter to replace and "8=FIX" right before
  static constexpr std::uint16_t CHECKSUM_ENDED = 2;  // its last field a CheckSum (10), a delimiter after it
  static constexpr std::uint16_t WHOLE_LOG = 4;       // the log is only "8=FIX" and whitespace: its text as is
  static constexpr std::uint16_t NO_SPOTS = 8;        // too long for the spots: read values by parsing
  static constexpr std::uint16_t LONG_SIZE_MARK = UINT16_MAX;  // a value too long for its spot size

  std::uint64_t start = 0;
  std::uint32_t size = 0;                    // UINT32_MAX: see long_size
  std::uint16_t flags = 0;
  // The MsgType's bytes when it has at most two (every standard type has), so that reading every
  // row's type (a find for "35=D", skipping heartbeats) needs no read of the log; the MsgType
  // spot's size tells how many. The entry's padding holds them.
  std::array<char, 2> short_type{};
  std::array<std::uint32_t, INDEXED_TAGS> spot_offset{};  // from `start`
  std::array<std::uint16_t, INDEXED_TAGS> spot_size{};    // 0: empty or absent
};
static_assert(sizeof(Entry) == 40);

// The entry for a piece, or none when the piece is blank (no message). A text of 4 GiB or more
// keeps its size in `long_size` and its entry's size is UINT32_MAX.
std::optional<Entry> describe_piece(const Piece& piece, std::uint64_t* long_size = nullptr);

// The chunk parse_message reads for a message whose trimmed text (as written in the log) is `raw`:
// "8=FIX" followed by `raw` with its delimiters replaced by "|". For a WHOLE_LOG entry, `raw` as is.
std::string chunk_text(std::string_view raw, std::uint16_t flags);
// The same into `chunk` (replacing what it held), which keeps its room for the next.
void chunk_text_into(std::string_view raw, std::uint16_t flags, std::string& chunk);

// The MsgType of an entry when the entry holds it (two bytes or fewer), else none.
std::optional<std::string_view> short_msg_type(const Entry& entry);

// The chunk of a piece that is not blank (its text trimmed, then as chunk_text), or none.
std::optional<std::string> piece_chunk(const Piece& piece);

// Writes the chunk of `raw` as chunk_text makes it (not for a WHOLE_LOG entry) to `out`, which has
// room for MESSAGE_BEGIN.size() + raw.size() bytes; returns the chunk's size. `out` may lie
// MESSAGE_BEGIN.size() bytes or more before `raw` in the same memory: each byte of `raw` is read
// before it is written over, so a chunk can be made where its text lies.
std::size_t write_chunk_text(std::string_view raw, std::uint16_t flags, char* out);

// Makes the chunk of the piece that runs from `piece_begin` to the end of `bytes` in `bytes`
// itself, which then hold the chunk alone (as piece_chunk makes it); false when the piece is blank.
// For a long piece, which is then never held twice.
bool piece_chunk_in_place(ByteBuffer& bytes, std::size_t piece_begin, bool has_delimiters);

}  // namespace tagwright::logstore
