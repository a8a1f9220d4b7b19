#pragma once

// Where a LogIndex keeps its entries, and what its readers see of them. Not part of the layer's
// interface.

#include <array>
#include <atomic>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <mutex>
#include <optional>
#include <utility>
#include <span>
#include <vector>

#include "dictionary/vocabulary.h"
#include "logstore/message_entry.h"
#include "logstore/piece_scanner.h"
#include "logstore/row_source.h"

namespace tagwright::logstore {

// Entries per block of the store: blocks never move once written, so rows are added without
// copying the ones before, and no doubling leaves unused room behind.
inline constexpr std::size_t BLOCK_ENTRIES = 4096;

// From row `first_row` on, a Logon's DefaultApplVerID is in force (see parser/logon_default.h).
// The index keeps these few changes beside its entries, which have no room for it, so that a row
// parsed alone is named as parse_messages names it in the whole log.
struct DefaultChange {
  std::size_t first_row = 0;
  dictionary::ApplVerCode code = dictionary::ApplVerCode::none;
};

// The size of a text of 4 GiB or more, which its entry cannot hold, by where the text starts.
struct LongSize {
  std::uint64_t start = 0;
  std::uint64_t size = 0;
};

// A closed piece's span and, for a Logon that gives one, the DefaultApplVerID it sets for the rows
// after it.
struct DescribedPiece {
  MessageSpan entry;
  std::optional<dictionary::ApplVerCode> sets_default;
};

// Entries in blocks of at most BLOCK_ENTRIES, with the DefaultApplVerID changes among them (rows
// counted from the first entry held). A block is full at BLOCK_ENTRIES, or earlier when the next
// text starts too far past its base for an entry to tell (1 TiB), so that a block may end partly
// filled anywhere. Texts are pushed in log order.
struct EntryBlocks {
  // Where a block's BLOCK_ENTRIES entries lie: an allocation of their own, freed with the block, or
  // a stretch of a region that blocks share (read back whole into memory of huge pages, which takes
  // a fraction of the faults), freed with the last of them.
  struct Memory {
    std::shared_ptr<void> shared_region;
    void operator()(Entry* entries) const noexcept {
      if (shared_region == nullptr) delete[] entries;
    }
  };
  struct Block {
    std::unique_ptr<Entry[], Memory> entries;
    std::size_t count = 0;
    std::uint64_t base = 0;  // the start of its first entry's text, from which its entries count
  };
  std::vector<Block> blocks;
  std::size_t rows = 0;
  std::vector<DefaultChange> defaults;
  std::vector<LongSize> long_sizes;  // of the texts of 4 GiB or more, in log order

  void push(const DescribedPiece& piece) {
    const MessageSpan& span = piece.entry;
    if (blocks.empty() || blocks.back().count == BLOCK_ENTRIES || !fits_block(blocks.back().base, span.start)) {
      std::unique_ptr<Entry[], Memory> entries(std::make_unique_for_overwrite<Entry[]>(BLOCK_ENTRIES).release());
      blocks.push_back({std::move(entries), 0, span.start});
    }
    Block& block = blocks.back();
    block.entries[block.count++] = pack_entry(span, block.base);
    if (span.size >= Entry::LONG_SIZE) long_sizes.push_back({span.start, span.size});
    ++rows;
    if (piece.sets_default) defaults.push_back({rows, *piece.sets_default});
  }
};

// The MsgTypes of one settled block of rows, copied at once for a reader that reads every row's
// type (a find for "35=D", skipping heartbeats): the rows after the first cost no lock. Per row:
// the type's bytes and, last, their count, or TYPE_UNKNOWN when the entry does not hold it.
struct TypeBlock {
  static constexpr char TYPE_UNKNOWN = MessageSpan::TYPE_NOT_HELD;
  std::uint64_t log = 0;
  std::uint64_t epoch = 0;
  std::size_t first = 0;
  std::vector<std::array<char, HELD_TYPE_BYTES + 1>> types;

  bool holds(std::uint64_t log_id, std::uint64_t current_epoch, std::size_t row) const {
    return log == log_id && epoch == current_epoch && row >= first && row - first < types.size();
  }
};

// The rows of one log, by position: the settled ones in blocks that never move, the rows past them
// (the log's open end, which may still change), the DefaultApplVerID changes among them, and where
// the source stands (Growth). Any thread; one lock guards it all.
class EntryStore {
 public:
  // Where the source stands: its Growth, with the bytes indexed so far.
  Growth snapshot() const;
  // The epoch, for a reader that takes no lock.
  std::uint64_t epoch() const { return epoch_now_.load(); }
  std::size_t settled_rows() const;

  // A first pass over the log's `bytes_total` bytes begins, or has ended.
  void begin_pass(std::uint64_t bytes_total);
  void end_pass();
  // The log's size, once more of it was read.
  void set_bytes_total(std::uint64_t bytes_total);
  // How far the reading has come (Growth::bytes_indexed).
  void add_bytes_indexed(std::uint64_t bytes) { bytes_indexed_.fetch_add(bytes, std::memory_order_relaxed); }
  void set_bytes_indexed(std::uint64_t bytes) { bytes_indexed_ = bytes; }

  // The span of a closed piece, and the DefaultApplVerID it sets when it is a Logon: such a rare
  // message is parsed to know.
  std::optional<DescribedPiece> describe(const Piece& piece);

  // Adds settled rows (in log order).
  void commit(EntryBlocks&& more);
  // Adds the full blocks of `more` (all but its last), keeping the rest in it.
  void commit_full_blocks(EntryBlocks& more);
  // Replaces the rows past the settled ones by the pieces the log's open end would give if it
  // ended now (`tail`, with the DefaultApplVerID changes among them), the last one only when it
  // counts as complete (see open_end.h). With no row at all but cuts in the log (`log_has_cuts`),
  // the log is only "8=FIX" and whitespace: its one row is the whole log.
  void set_tail(std::vector<MessageSpan> tail, std::vector<DefaultChange> tail_defaults, bool log_has_cuts, bool still);
  // Drops every row: the log is read again from its start, in a new epoch.
  void start_epoch();

  // Row i's span (its text's size in full), and with `epoch` the epoch it belongs to and with
  // `code` the DefaultApplVerID in force for it.
  MessageSpan entry(std::size_t i, std::uint64_t* epoch = nullptr, dictionary::ApplVerCode* code = nullptr) const;
  // Copies the types of the settled block holding row i into `out`, marked as the log `log_id`'s;
  // false when row i is not settled (its entry may still change).
  bool copy_types(std::size_t i, std::uint64_t log_id, TypeBlock& out) const;

  // The settled rows as held, to be copied elsewhere (a kept index): each block's entries (which
  // stay where they are until start_epoch), the DefaultApplVerID changes among them and the long
  // sizes.
  struct SettledBlock {
    std::span<const Entry> entries;
    std::uint64_t base = 0;
  };
  struct Settled {
    std::vector<SettledBlock> blocks;
    std::vector<DefaultChange> defaults;
    std::map<std::uint64_t, std::uint64_t> long_sizes;
  };
  Settled settled() const;
  // Takes the long sizes of rows about to be committed from elsewhere (by entry start).
  void add_long_sizes(const std::map<std::uint64_t, std::uint64_t>& long_sizes);

 private:
  mutable std::mutex mutex_;
  // Settled rows: blocks of any fill, with the first row of each.
  std::vector<EntryBlocks::Block> blocks_;
  std::vector<std::size_t> block_first_row_;
  std::size_t settled_ = 0;
  std::vector<MessageSpan> tail_;  // rows past the settled ones, shown
  // The DefaultApplVerID changes of the settled rows, and of the tail (rows counted from its first).
  std::vector<DefaultChange> defaults_;
  std::vector<DefaultChange> tail_defaults_;
  // The most rows once readable: those past the rows now were taken back (by a restart, or a last
  // message shown while still and then written on) and read as empty.
  std::size_t rows_taken_back_ = 0;
  std::map<std::uint64_t, std::uint64_t> long_sizes_;  // by entry start, for texts of 4 GiB or more
  Growth growth_;
  std::atomic<std::uint64_t> epoch_now_{0};       // growth_.epoch
  std::atomic<std::uint64_t> bytes_indexed_{0};  // kept apart from growth_: the reading adds to it without the lock
};

}  // namespace tagwright::logstore
