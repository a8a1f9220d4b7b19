#pragma once

#include <cstddef>
#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "logstore/byte_buffer.h"
#include <span>
#include <string_view>
#include <utility>
#include <vector>

namespace tagwright::logstore {

// A delimiter to be read as "|" (SOH, "\x01" or "^A"): where it lies in the log, and its length.
struct Delimiter {
  std::uint64_t at = 0;
  std::uint64_t size = 0;
};

// One piece of a log: the bytes between two cuts (see parser/log_cuts.h), as yet untrimmed and
// with its delimiters as written. A piece that is not blank is one message.
struct Piece {
  std::uint64_t start = 0;      // where its first byte lies in the log
  std::string_view bytes;       // valid only during the call that hands it over
  bool follows_begin = false;   // an "8=FIX" in the log lies right before it (false: the log's start)
  bool has_delimiters = false;  // holds a SOH, "\x01" or "^A" (to be read as "|")
  std::span<const Delimiter> delimiters;  // those, in order (valid as `bytes` is)
};

// Cuts a log that arrives a block at a time into pieces, with the same walk as parse_messages,
// holding only the piece still open (so memory stays bounded by the longest message).
//
//   PieceScanner scanner(0, false, on_piece);
//   scanner.append(block); ...           // hands over every piece closed by a cut
//   scanner.finish();                    // the log ends: hands over the last piece
//
// A scanner may also start at a cut inside a log (start: where its "8=FIX" lies), to scan a part.
class PieceScanner {
 public:
  using OnPiece = std::function<void(const Piece&)>;

  // Scans the log from `start`: the log's beginning (at_cut false) or an "8=FIX" that starts a
  // message (at_cut true). The bytes appended begin at `start` either way.
  PieceScanner(std::uint64_t start, bool at_cut, OnPiece on_piece);

  // Who is handed the pieces from now on.
  void set_on_piece(OnPiece on_piece) { on_piece_ = std::move(on_piece); }

  // The next bytes of the log.
  void append(std::string_view bytes);
  // Room for `size` more bytes at the end: fill them, then commit how many were filled.
  char* reserve(std::size_t size);
  void commit(std::size_t filled);

  // Walks what has arrived (but its last few bytes, which may need the next ones): hands over
  // every piece closed by a cut.
  void scan();
  // The log (or the part) ends where the bytes end: hands over the pieces left, the last one too.
  // A part ends right before the "8=FIX" of a cut, or where the log ends for good.
  void finish();
  // Lets go of room held for reading beyond what the open piece needs.
  void shrink();

  // Asked by whoever is handed a piece, during that call: the scanner keeps the bytes it holds up to
  // the piece's end, the piece among them, for take_kept once scan() or finish() returns, instead of
  // copying the bytes after them. So a long piece can be taken over where it lies rather than copied.
  // Granted for one piece at a time: false while another is kept and not taken.
  bool keep_piece();

  // The bytes of the log from `start` on, up to the end of the piece kept by keep_piece.
  struct KeptBytes {
    ByteBuffer bytes;
    std::uint64_t start = 0;
  };
  // Hands them over; none when no piece is kept.
  std::optional<KeptBytes> take_kept() { return std::exchange(kept_, std::nullopt); }

  // What finish() would hand over if the log ended here, handed to `on_piece` instead; this
  // scanner stays as it is (the log may go on). Returns how many cuts the copy found in all.
  std::uint64_t finish_copy(const OnPiece& on_piece) const;

  // How many cuts were found so far (an "8=FIX" starting a message).
  std::uint64_t cuts() const { return cuts_; }
  // Where the bytes that arrived end.
  std::uint64_t end() const { return buffer_start_ + buffer_.size(); }
  // Where the open piece starts, and whether an "8=FIX" lies right before it (else it starts the
  // log): a scanner made at that cut (or the log's start) and given the bytes from there on goes on
  // as this one does.
  std::uint64_t open_piece_start() const { return piece_start_; }
  bool open_piece_follows_begin() const { return follows_begin_; }

 private:
  friend struct PieceWalk;
  void walk(std::size_t to);
  // Hands the bytes up to the end of the piece keep_piece kept to kept_.
  void split_kept();

  OnPiece on_piece_;
  ByteBuffer buffer_;               // the log's bytes from buffer_start_ on
  std::uint64_t buffer_start_ = 0;
  std::uint64_t scanned_ = 0;       // the walk has looked at the bytes before this
  std::uint64_t piece_start_ = 0;
  bool follows_begin_ = false;
  bool has_delimiters_ = false;
  std::vector<Delimiter> delimiters_;  // in the open piece
  std::uint64_t cuts_ = 0;
  std::size_t reserved_ = 0;
  std::uint64_t handed_end_ = 0;               // where the piece being handed over ends
  std::optional<std::uint64_t> keep_until_;    // asked by keep_piece, not split off yet
  std::optional<KeptBytes> kept_;
};

}  // namespace tagwright::logstore
