#pragma once

// The index of a log file kept between runs, in a folder of the user's cache (one file per log,
// named by a hash of the log's absolute path), so that opening the same log again reads its index
// instead of the whole log. Not part of the layer's interface: LogIndex reads it before its first
// pass and writes it after one that ended (LogIndexOptions::kept_index_folder).
//
// A kept index is trusted only while the log is as it was: the same size, modification time,
// inode and device, and the same bytes at its start and end (hashed, EDGE_BYTES of each). A log
// that only grew since (the same file, its old start and old end where they were) keeps the rows
// read before and is read on from where they ended. Anything else, and any file that is not
// exactly what write_kept_index wrote (damaged, cut short, another version or layout, another
// log's), is refused; the log is then indexed afresh and its index written again.
//
// The file: a header (magic, byte order, format version, sizeof(Entry), the log's checks, counts),
// then the log's absolute path, the DefaultApplVerID changes, the long sizes and the start each
// block's entries count from, then the entries as they lie in memory, BLOCK_ENTRIES at a time; a
// hash of it all in the header.

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "logstore/entry_store.h"
#include "logstore/piece_scanner.h"

namespace tagwright::logstore {

// Bytes hashed at each end of a log to tell that it is the one indexed.
inline constexpr std::uint64_t EDGE_BYTES = 64 << 10;

// What a log file is told apart by, from stat.
struct LogStamp {
  std::uint64_t size = 0;
  std::int64_t modified_ns = 0;
  std::uint64_t inode = 0;
  std::uint64_t device = 0;

  friend bool operator==(const LogStamp&, const LogStamp&) = default;
};
// The stamp of a regular file; none for anything else (a FIFO, a device, a file that is missing).
std::optional<LogStamp> regular_file_stamp(const std::string& path);

// A log's index where the first pass leaves it: its settled rows and where its open end starts
// (the piece after the last "8=FIX" that starts a message, or the log's start when none does).
struct KeptRows {
  EntryBlocks rows;
  std::map<std::uint64_t, std::uint64_t> long_sizes;  // as EntryStore keeps them
  std::uint64_t open_start = 0;                       // where the open piece's text begins
  bool open_follows_begin = false;                    // an "8=FIX" lies right before it
};

// A scanner that goes on from the open piece of `kept` as the first pass's last one would: given
// the log's bytes from its end() on.
std::unique_ptr<PieceScanner> open_piece_scanner(const KeptRows& kept);

// The same rows as the store holds them, to be written, and the open piece as the scanner of the
// log's end has it.
struct SettledRowsView {
  EntryStore::Settled settled;
  std::uint64_t open_start = 0;
  bool open_follows_begin = false;
};

// Which log a kept index is for, and where it lies.
struct KeptIndexPlace {
  std::filesystem::path file;  // in the folder, named by the hash of `log_path`
  std::string log_path;        // absolute
  LogStamp stamp;              // of the log, taken before its bytes are read
};
// The place of the log file `log_name`'s kept index in `folder`, with the log's stamp; none when
// the log is no regular file.
std::optional<KeptIndexPlace> kept_index_place(const std::filesystem::path& folder, const std::string& log_name);

// Reads the log's bytes [from, from + size) (fewer where it ends).
using ReadLog = std::function<std::string(std::uint64_t from, std::uint64_t size)>;

// What reading a kept index gave.
enum class KeptVerdict {
  missing,   // no kept index for this log
  refused,   // not a sound kept index of this log (damaged, cut short, another version or layout)
  changed,   // a kept index of this log as it was before it changed
  same,      // the log is as it was: the rows are its index
  grown,     // the log grew since: the rows are its index up to where they end, to be read on
};
struct KeptRead {
  KeptVerdict verdict = KeptVerdict::missing;
  KeptRows rows;  // with same and grown
};

// How a kept index is read: by how many threads (each fresh page of the entries' memory costs a
// fault, and two cores take them twice as fast), what each thread but the caller does first, and
// the flag that stops the reading (refusing the file) once set.
struct KeptReading {
  const std::atomic<bool>& cancel;
  unsigned threads = 1;
  std::function<void()> on_thread_start;
};

// Reads the kept index from the open file `fd` for the log `place` describes, whose bytes
// `read_log` reads. Checks everything before it is used: an entry that would reach past the log,
// a count that the file's size cannot hold, a hash that does not match, each refuses the whole file.
KeptRead read_kept_index(int fd, const KeptIndexPlace& place, const ReadLog& read_log, const KeptReading& reading);
// The same from place.file.
KeptRead read_kept_index(const KeptIndexPlace& place, const ReadLog& read_log, const KeptReading& reading);

// Writes `rows`, the index of the log `place` describes up to its stamp's size, to place.file:
// into a temporary file beside it, renamed into place once whole, so that a reader sees the old
// file or the new one, never part of one. Gives up (leaving nothing behind) when it cannot write
// or once `cancel` is set; true when written.
bool write_kept_index(const KeptIndexPlace& place, const SettledRowsView& rows, const ReadLog& read_log,
                      const std::atomic<bool>& cancel);

// The file's header: words of 64 bits in the machine's byte order, in this order. For tests and
// fuzzing, which make files whose one fault is their own.
namespace kept_format {
enum Word : std::size_t {
  MAGIC,
  ORDER_MARK,  // tells the byte order the words were written in
  VERSION,
  ENTRY_SIZE,  // sizeof(Entry)
  BLOCK_SIZE,  // BLOCK_ENTRIES
  LOG_SIZE,
  LOG_MODIFIED,  // in nanoseconds
  LOG_INODE,
  LOG_DEVICE,
  FIRST_EDGE_HASH,
  LAST_EDGE_HASH,
  PATH_BYTES,
  ROWS,
  DEFAULT_CHANGES,
  LONG_SIZES,
  OPEN_START,
  OPEN_FOLLOWS_BEGIN,
  CHECKSUM,  // a hash of the words before it, then of the rest of the file in the pieces it was written in
  HEADER_WORDS
};
}  // namespace kept_format

// Recomputes the hash of a kept index held in `bytes` after it was edited, so that the edit is its
// only fault; leaves bytes whose counts do not fit their size as they are.
void seal_kept_index(std::string& bytes);

}  // namespace tagwright::logstore
