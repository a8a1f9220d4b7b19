/*
 * Keeps a log's rows under one mutex: settled rows in blocks that never move, each with its first
 * row recorded, a tail for the open end that is replaced whole, and DefaultApplVerID changes kept
 * apart for each. Writers describe pieces, fill EntryBlocks and hand them to commit or
 * commit_full_blocks, set the tail as the end grows, and call start_epoch to drop everything.
 * Readers use entry, copy_types and settled. rows_taken_back_ lets a reader still asking for a row
 * that existed before a restart or shrink get an empty span rather than an exception.
 */
#include "logstore/entry_store.h"

#include <algorithm>
#include <iterator>
#include <stdexcept>
#include <string>
#include <string_view>
#include <utility>

#include "logstore/open_end.h"
#include "parser/logon_default.h"
#include "parser/parse_message.h"

namespace tagwright::logstore {
namespace {

constexpr std::string_view LOGON_MSG_TYPE = "A";

// The code in force at `row` by `changes` (in row order); `before` ahead of the first.
dictionary::ApplVerCode code_at(const std::vector<DefaultChange>& changes, std::size_t row,
                                dictionary::ApplVerCode before = dictionary::ApplVerCode::none) {
  // upper_bound finds the first change starting after `row`, and the one before it is in force.
  // With changes at rows 3 and 10, row 2 gets `before`, rows 3 to 9 the first code, and row 10 the
  // second.
  auto after = std::upper_bound(changes.begin(), changes.end(), row,
                                [](std::size_t r, const DefaultChange& change) { return r < change.first_row; });
  return after == changes.begin() ? before : std::prev(after)->code;
}

}  // namespace

Growth EntryStore::snapshot() const {
  std::lock_guard lock(mutex_);
  Growth g = growth_;
  // bytes_indexed_ grows without the lock, so it is clamped to keep the reported progress within
  // the total.
  g.bytes_indexed = std::min(bytes_indexed_.load(), g.bytes_total);
  return g;
}

std::size_t EntryStore::settled_rows() const {
  std::lock_guard lock(mutex_);
  return growth_.settled_rows;
}

void EntryStore::begin_pass(std::uint64_t bytes_total) {
  std::lock_guard lock(mutex_);
  growth_.bytes_total = bytes_total;
  growth_.indexing = true;
}

void EntryStore::end_pass() {
  std::lock_guard lock(mutex_);
  growth_.indexing = false;
}

void EntryStore::set_bytes_total(std::uint64_t bytes_total) {
  std::lock_guard lock(mutex_);
  growth_.bytes_total = bytes_total;
}

std::optional<DescribedPiece> EntryStore::describe(const Piece& piece) {
  std::optional<MessageSpan> span = describe_piece(piece);
  if (!span) return std::nullopt;
  DescribedPiece described{*span, std::nullopt};
  // Only a Logon is parsed in full; every other piece keeps sets_default empty.
  if (held_msg_type(*span) == LOGON_MSG_TYPE) {
    described.sets_default = parser::logon_default_appl_ver_id(parser::parse_message(*piece_chunk(piece)));
  }
  return described;
}

void EntryStore::commit(EntryBlocks&& more) {
  std::lock_guard lock(mutex_);
  // Change rows count from `more`'s first row and are shifted by settled_ before the loop below
  // advances it; after the loop they would land one batch too far.
  for (const DefaultChange& change : more.defaults) defaults_.push_back({settled_ + change.first_row, change.code});
  for (const LongSize& long_size : more.long_sizes) long_sizes_[long_size.start] = long_size.size;
  for (EntryBlocks::Block& block : more.blocks) {
    // An empty block would share its first row with the next one, and entry's upper_bound would
    // then land on it.
    if (block.count == 0) continue;
    block_first_row_.push_back(settled_);
    settled_ += block.count;
    blocks_.push_back(std::move(block));
  }
  growth_.settled_rows = settled_;
  growth_.rows = settled_ + tail_.size();
}

void EntryStore::commit_full_blocks(EntryBlocks& more) {
  EntryBlocks full;
  // Needs at least one block in `more`: its last, possibly partial, block stays behind.
  full.blocks.assign(std::make_move_iterator(more.blocks.begin()), std::make_move_iterator(more.blocks.end() - 1));
  more.blocks.erase(more.blocks.begin(), more.blocks.end() - 1);
  // With blocks of 4096, 4096 and 100 rows (8292), full.rows is 8192 and more.rows becomes 100.
  full.rows = more.rows - more.blocks.back().count;
  more.rows -= full.rows;
  // A change right after the full blocks' last row goes with them: it names rows not yet readable.
  auto kept = std::find_if(more.defaults.begin(), more.defaults.end(),
                           [&](const DefaultChange& change) { return change.first_row > full.rows; });
  full.defaults.assign(more.defaults.begin(), kept);
  more.defaults.erase(more.defaults.begin(), kept);
  // With full.rows 8192, a change at 8193 stays as row 1 of what is left.
  for (DefaultChange& change : more.defaults) change.first_row -= full.rows;
  // The long texts of the full blocks start before the last block's first text.
  auto kept_long = std::find_if(more.long_sizes.begin(), more.long_sizes.end(),
                                [&](const LongSize& long_size) { return long_size.start >= more.blocks.back().base; });
  full.long_sizes.assign(more.long_sizes.begin(), kept_long);
  more.long_sizes.erase(more.long_sizes.begin(), kept_long);
  commit(std::move(full));
}

void EntryStore::set_tail(std::vector<MessageSpan> tail, std::vector<DefaultChange> tail_defaults, bool log_has_cuts,
                          bool still) {
  std::lock_guard lock(mutex_);
  if (settled_ == 0 && tail.empty() && log_has_cuts && growth_.bytes_total > 0) {
    // Only "8=FIX" and whitespace so far: the whole log is the one message, its type read from it.
    MessageSpan whole;
    whole.start = 0;
    whole.size = growth_.bytes_total;
    whole.flags = MessageSpan::WHOLE_LOG;
    whole.type_size = MessageSpan::TYPE_NOT_HELD;
    tail.push_back(whole);
  }
  // The last piece stays only if last_message_complete accepts it for this `still`.
  if (!tail.empty() && !last_message_complete(tail.back(), still)) tail.pop_back();
  const auto same_text = [](const MessageSpan& a, const MessageSpan& b) {
    return a.start == b.start && a.size == b.size && a.flags == b.flags;
  };
  const std::size_t kept = std::min(tail.size(), tail_.size());
  // Only the overlapping rows are compared: a tail that merely grew or shrank at its end does not
  // count as a change.
  if (!std::equal(tail.begin(), tail.begin() + static_cast<std::ptrdiff_t>(kept), tail_.begin(), same_text)) {
    ++growth_.tail_changes;
  }
  // The most rows ever readable is recorded before the tail may shrink, so a reader of a row now
  // past the end gets an empty span from entry.
  rows_taken_back_ = std::max(rows_taken_back_, growth_.rows);
  tail_ = std::move(tail);
  tail_defaults_ = std::move(tail_defaults);
  growth_.rows = settled_ + tail_.size();
  growth_.settled_rows = settled_;
}

void EntryStore::start_epoch() {
  // The rows read before are freed after the lock is let go: readers wait for none of it.
  std::vector<EntryBlocks::Block> old_blocks;
  std::map<std::uint64_t, std::uint64_t> old_long_sizes;
  {
    std::lock_guard lock(mutex_);
    rows_taken_back_ = std::max(rows_taken_back_, growth_.rows);
    old_blocks.swap(blocks_);
    block_first_row_.clear();
    settled_ = 0;
    tail_.clear();
    defaults_.clear();
    tail_defaults_.clear();
    old_long_sizes.swap(long_sizes_);
    // Growth is reset to its defaults except the epoch, which moves on by one; epoch_now_ mirrors
    // it for readers without the lock.
    const std::uint64_t epoch = growth_.epoch + 1;
    growth_ = Growth{};
    growth_.epoch = epoch;
    epoch_now_ = epoch;
  }
  old_blocks.clear();
  old_long_sizes.clear();
  bytes_indexed_ = 0;
}

MessageSpan EntryStore::entry(std::size_t i, std::uint64_t* epoch, dictionary::ApplVerCode* code) const {
  std::lock_guard lock(mutex_);
  if (epoch) *epoch = growth_.epoch;
  // Past the current rows, only a row index once readable gets the empty span; any higher one
  // throws.
  if (i >= settled_ + tail_.size()) {
    // A row taken back, read by a reader that has not heard of it yet (a restart's result is
    // on its way to the window): an empty text, rather than a fault.
    if (i >= rows_taken_back_) throw std::out_of_range("no row " + std::to_string(i));
    if (code) *code = dictionary::ApplVerCode::none;
    MessageSpan empty;
    empty.flags = MessageSpan::WHOLE_LOG;
    empty.type_size = MessageSpan::TYPE_NOT_HELD;
    return empty;
  }
  if (i >= settled_) {
    // A tail row takes the tail's change in force, counted from the tail's start, and otherwise
    // the settled code in force at i.
    if (code) *code = code_at(tail_defaults_, i - settled_, code_at(defaults_, i));
    return tail_[i - settled_];
  }
  const auto it = std::upper_bound(block_first_row_.begin(), block_first_row_.end(), i);
  // i < settled_ means blocks exist and the first starts at row 0, so the block before
  // upper_bound's result holds i.
  const std::size_t b = static_cast<std::size_t>(it - block_first_row_.begin()) - 1;
  MessageSpan span = unpack_entry(blocks_[b].entries[i - block_first_row_[b]], blocks_[b].base);
  // The entry only marks a size too large for it; the real size is looked up by the text's start,
  // and at() throws if it was never recorded.
  if (span.size == Entry::LONG_SIZE) span.size = long_sizes_.at(span.start);
  if (code) *code = code_at(defaults_, i);
  return span;
}

bool EntryStore::copy_types(std::size_t i, std::uint64_t log_id, TypeBlock& out) const {
  std::lock_guard lock(mutex_);
  // Tail rows may still be replaced, so only settled blocks are copied.
  if (i >= settled_) return false;
  auto it = std::upper_bound(block_first_row_.begin(), block_first_row_.end(), i);
  const std::size_t b = static_cast<std::size_t>(it - block_first_row_.begin()) - 1;
  const EntryBlocks::Block& block = blocks_[b];
  out.log = log_id;
  out.epoch = growth_.epoch;
  out.first = block_first_row_[b];
  out.types.resize(block.count);
  for (std::size_t k = 0; k < block.count; ++k) {
    const MessageSpan span = unpack_entry(block.entries[k], block.base);
    std::copy(span.type.begin(), span.type.end(), out.types[k].begin());
    // The last byte holds the type's length, or TYPE_NOT_HELD when the entry has none.
    out.types[k].back() = static_cast<char>(span.type_size);
  }
  return true;
}

EntryStore::Settled EntryStore::settled() const {
  std::lock_guard lock(mutex_);
  Settled settled;
  // Only pointers and counts are copied under the lock, not the entries themselves.
  for (const EntryBlocks::Block& block : blocks_) settled.blocks.push_back({{block.entries.get(), block.count}, block.base});
  settled.defaults = defaults_;
  settled.long_sizes = long_sizes_;
  return settled;
}

void EntryStore::add_long_sizes(const std::map<std::uint64_t, std::uint64_t>& long_sizes) {
  std::lock_guard lock(mutex_);
  // std::map::insert keeps a size already recorded for the same start.
  long_sizes_.insert(long_sizes.begin(), long_sizes.end());
}

}  // namespace tagwright::logstore
