#include "logstore/piece_scanner.h"

#include <algorithm>
#include <utility>

#include "parser/log_cuts.h"

namespace tagwright::logstore {

// What walk_cuts tells the scanner (see parser/log_cuts.h); positions are in the buffer.
struct PieceWalk {
  PieceScanner& scanner;

  bool keep_going(std::size_t) const { return true; }
  void content(std::size_t, std::size_t) const {}
  void delimiter(std::size_t at, std::size_t size) const {
    scanner.has_delimiters_ = true;
    scanner.delimiters_.push_back({scanner.buffer_start_ + at, size});
  }
  void cut(std::size_t at) const {
    PieceScanner& s = scanner;
    const auto begin = static_cast<std::size_t>(s.piece_start_ - s.buffer_start_);
    s.handed_end_ = s.buffer_start_ + at;
    s.on_piece_(Piece{s.piece_start_, s.buffer_.view().substr(begin, at - begin), s.follows_begin_,
                      s.has_delimiters_, s.delimiters_});
    ++s.cuts_;
    s.piece_start_ = s.buffer_start_ + at + parser::MESSAGE_BEGIN.size();
    s.follows_begin_ = true;
    s.has_delimiters_ = false;
    s.delimiters_.clear();
  }
};

PieceScanner::PieceScanner(std::uint64_t start, bool at_cut, OnPiece on_piece)
    : on_piece_(std::move(on_piece)), buffer_start_(start), scanned_(start), piece_start_(start) {
  if (at_cut) {
    // The "8=FIX" that starts the part is its first cut, already decided.
    piece_start_ = scanned_ = start + parser::MESSAGE_BEGIN.size();
    follows_begin_ = true;
  }
}

void PieceScanner::append(std::string_view bytes) { buffer_.append(bytes); }

char* PieceScanner::reserve(std::size_t size) {
  reserved_ = size;
  return buffer_.grow(size);
}

void PieceScanner::commit(std::size_t filled) {
  buffer_.shrink_to(buffer_.size() - reserved_ + filled);
  reserved_ = 0;
}

void PieceScanner::walk(std::size_t to) {
  PieceWalk cuts{*this};
  const std::size_t from = static_cast<std::size_t>(scanned_ - buffer_start_);
  if (to > from) {
    // The walk may end past `to`, inside the delimiter or "8=FIX" that it decided on last.
    scanned_ = buffer_start_ +
               parser::walk_cuts(buffer_.view(), from, to, static_cast<std::size_t>(piece_start_ - buffer_start_), cuts);
  }
  split_kept();
  // Only the open piece is kept: no later decision looks further back than its start. Moving it
  // to the front once it is less than half of what is held costs each byte O(1) over time.
  const auto keep_from = static_cast<std::size_t>(piece_start_ - buffer_start_);
  if (keep_from <= buffer_.size() && keep_from * 2 > buffer_.size()) {
    buffer_.erase_front(keep_from);
    buffer_start_ = piece_start_;
  }
}

void PieceScanner::scan() {
  if (buffer_.size() > parser::CUT_LOOKAHEAD) walk(buffer_.size() - parser::CUT_LOOKAHEAD);
}

void PieceScanner::finish() {
  walk(buffer_.size());
  const auto begin = std::min(buffer_.size(), static_cast<std::size_t>(piece_start_ - buffer_start_));
  handed_end_ = end();
  on_piece_(Piece{piece_start_, buffer_.view().substr(begin), follows_begin_, has_delimiters_, delimiters_});
  split_kept();
}

bool PieceScanner::keep_piece() {
  if (keep_until_ || kept_) return false;
  keep_until_ = handed_end_;
  return true;
}

// The bytes after the kept piece move to a buffer of their own: those of one read block or so.
void PieceScanner::split_kept() {
  if (!keep_until_) return;
  const auto until = static_cast<std::size_t>(*keep_until_ - buffer_start_);
  ByteBuffer rest;
  rest.append(buffer_.view().substr(until));
  kept_ = KeptBytes{std::move(buffer_), buffer_start_};
  kept_->bytes.shrink_to(until);
  buffer_ = std::move(rest);
  buffer_start_ = *keep_until_;
  keep_until_.reset();
}

void PieceScanner::shrink() {
  ByteBuffer kept;
  const auto begin = std::min(buffer_.size(), static_cast<std::size_t>(piece_start_ - buffer_start_));
  kept.append(buffer_.view().substr(begin));
  buffer_ = std::move(kept);
  buffer_start_ += begin;
}

std::uint64_t PieceScanner::finish_copy(const OnPiece& on_piece) const {
  PieceScanner copy(*this);
  copy.on_piece_ = on_piece;
  copy.finish();
  return copy.cuts_;
}

}  // namespace tagwright::logstore
