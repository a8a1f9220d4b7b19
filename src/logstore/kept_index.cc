#include "logstore/kept_index.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string_view>
#include <system_error>
#include <thread>
#include <type_traits>
#include <utility>
#include <vector>

#include "logstore/byte_hash.h"
#include "memory/huge_pages.h"
#include "parser/log_cuts.h"

namespace tagwright::logstore {
namespace {

static_assert(std::is_trivially_copyable_v<Entry>, "entries are written and read as the bytes they are");

using namespace kept_format;
using Header = std::array<std::uint64_t, HEADER_WORDS>;
constexpr std::size_t HEADER_BYTES = sizeof(Header);

constexpr std::uint64_t MAGIC_WORD = 0x5844494b50454b54;  // "TKEPKIDX" read as little-endian
constexpr std::uint64_t ORDER_MARK_WORD = 0x0102030405060708;
constexpr std::uint64_t FORMAT_VERSION = 2;
constexpr std::size_t ENTRY_BYTES = sizeof(Entry);
constexpr std::size_t BLOCK_BYTES = BLOCK_ENTRIES * ENTRY_BYTES;
// A default change and a long size: two words each.
constexpr std::size_t PAIR_BYTES = 2 * sizeof(std::uint64_t);
// Longer paths than this are no path the system opens.
constexpr std::uint64_t LONGEST_PATH = 1 << 16;

// The blocks of the file: BLOCK_ENTRIES entries each, the last one partly filled.
std::uint64_t blocks_of(std::uint64_t rows) { return rows / BLOCK_ENTRIES + (rows % BLOCK_ENTRIES != 0); }

std::string_view bytes_of(const void* data, std::size_t size) { return {static_cast<const char*>(data), size}; }

// The hashes of the log's first and last EDGE_BYTES (all of it when shorter), as `size` bytes long.
std::pair<std::uint64_t, std::uint64_t> edge_hashes(const ReadLog& read_log, std::uint64_t size) {
  const std::uint64_t edge = std::min(size, EDGE_BYTES);
  return {hash_bytes(read_log(0, edge)), hash_bytes(read_log(size - edge, edge))};
}

// Reads exactly `size` bytes at `offset`; false when the file holds fewer.
bool read_exactly(int fd, void* out, std::size_t size, std::uint64_t offset) {
  auto* at = static_cast<char*>(out);
  while (size > 0) {
    const ssize_t got = ::pread(fd, at, size, static_cast<off_t>(offset));
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;
    at += got;
    size -= static_cast<std::size_t>(got);
    offset += static_cast<std::uint64_t>(got);
  }
  return true;
}

bool write_all(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t wrote = ::write(fd, bytes.data(), bytes.size());
    if (wrote < 0 && errno == EINTR) continue;
    if (wrote <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(wrote));
  }
  return true;
}

std::uint64_t word_at(std::string_view bytes, std::size_t k) {
  std::uint64_t word;
  std::memcpy(&word, bytes.data() + k * sizeof word, sizeof word);
  return word;
}

void append_word(std::string& out, std::uint64_t word) { out.append(bytes_of(&word, sizeof word)); }

// Whether an entry of a block whose base is `base`, of the rows before `limit` (where the open
// piece's "8=FIX" lies), is one the index could have made: no flag that only a log without
// messages has, a MsgType size an entry can tell, its text after the one before (`end`, moved past
// it) and within the limit.
bool entry_lies_within(const Entry& entry, std::uint64_t base, const std::map<std::uint64_t, std::uint64_t>& long_sizes,
                       std::uint64_t limit, std::uint64_t& end) {
  const MessageSpan span = unpack_entry(entry, base);
  if ((span.flags & MessageSpan::WHOLE_LOG) || span.type_size > MessageSpan::TYPE_NOT_HELD) return false;
  std::uint64_t size = span.size;
  if (size == Entry::LONG_SIZE) {
    const auto long_size = long_sizes.find(span.start);
    if (long_size == long_sizes.end()) return false;
    size = long_size->second;
  }
  if (span.start < end || span.start > limit || size > limit - span.start) return false;
  end = span.start + size;
  return true;
}

// The file's hash: of the hashes of its pieces (the header's words before the hash, the path with
// the default changes and long sizes, then each BLOCK_ENTRIES entries), so that the pieces can be
// hashed by several threads at once.
std::uint64_t file_hash(const std::vector<std::uint64_t>& piece_hashes) {
  return hash_bytes(bytes_of(piece_hashes.data(), piece_hashes.size() * sizeof(std::uint64_t)));
}

// Reads a kept index whose header (checked for format and log) is `header`.
class KeptReader {
 public:
  KeptReader(int fd, const Header& header, const KeptIndexPlace& place, const ReadLog& read_log,
             const KeptReading& reading)
      : fd_(fd), header_(header), place_(place), read_log_(read_log), reading_(reading) {}

  // The rows, once every check passed; none otherwise.
  std::optional<KeptRows> read() {
    KeptRows kept;
    piece_hashes_.push_back(hash_bytes(bytes_of(header_.data(), CHECKSUM * sizeof(std::uint64_t))));
    if (!read_middle(kept) || !check_open_piece(kept) || !read_entries(kept)) return std::nullopt;
    if (file_hash(piece_hashes_) != header_[CHECKSUM]) return std::nullopt;
    return kept;
  }

 private:
  // The path, the default changes and the long sizes.
  bool read_middle(KeptRows& kept) {
    const std::uint64_t defaults = header_[DEFAULT_CHANGES];
    const std::uint64_t longs = header_[LONG_SIZES];
    const std::uint64_t blocks = blocks_of(header_[ROWS]);
    std::string middle(header_[PATH_BYTES] + (defaults + longs) * PAIR_BYTES + blocks * sizeof(std::uint64_t), '\0');
    if (!read_exactly(fd_, middle.data(), middle.size(), HEADER_BYTES)) return false;
    piece_hashes_.push_back(hash_bytes(middle));
    if (std::string_view(middle).substr(0, header_[PATH_BYTES]) != place_.log_path) return false;
    const std::string_view pairs = std::string_view(middle).substr(header_[PATH_BYTES]);
    const std::uint64_t rows = header_[ROWS];
    for (std::uint64_t k = 0; k < defaults; ++k) {
      const std::uint64_t first_row = word_at(pairs, 2 * k);
      const std::uint64_t code = word_at(pairs, 2 * k + 1);
      const std::uint64_t before = kept.rows.defaults.empty() ? 0 : kept.rows.defaults.back().first_row;
      if (first_row <= before || first_row > rows || code > static_cast<std::uint64_t>(dictionary::ApplVerCode::other)) {
        return false;
      }
      kept.rows.defaults.push_back({static_cast<std::size_t>(first_row), static_cast<dictionary::ApplVerCode>(code)});
    }
    const std::uint64_t log_size = header_[LOG_SIZE];
    for (std::uint64_t k = 0; k < longs; ++k) {
      const std::uint64_t start = word_at(pairs, 2 * (defaults + k));
      const std::uint64_t size = word_at(pairs, 2 * (defaults + k) + 1);
      const bool after = kept.long_sizes.empty() || start > kept.long_sizes.rbegin()->first;
      if (!after || size < UINT32_MAX || start > log_size || size > log_size - start) return false;
      kept.long_sizes.emplace_hint(kept.long_sizes.end(), start, size);
    }
    for (std::uint64_t k = 0; k < blocks; ++k) {
      const std::uint64_t base = word_at(pairs, 2 * (defaults + longs) + k);
      if (base > log_size) return false;
      bases_.push_back(base);
    }
    return true;
  }

  // Where the open piece starts: right after an "8=FIX" of the log, or at its start when the log
  // holds none (and so no row).
  bool check_open_piece(KeptRows& kept) {
    kept.open_start = header_[OPEN_START];
    const std::uint64_t follows = header_[OPEN_FOLLOWS_BEGIN];
    if (follows > 1) return false;
    kept.open_follows_begin = follows == 1;
    if (!kept.open_follows_begin) return kept.open_start == 0 && header_[ROWS] == 0;
    const std::uint64_t begin_size = parser::MESSAGE_BEGIN.size();
    if (kept.open_start < begin_size || kept.open_start > header_[LOG_SIZE]) return false;
    return read_log_(kept.open_start - begin_size, begin_size) == parser::MESSAGE_BEGIN;
  }

  // The entries, a block at a time, each checked against the log: the blocks shared among the
  // threads asked for, in runs of blocks one after another.
  bool read_entries(KeptRows& kept) {
    const std::uint64_t rows = header_[ROWS];
    const std::size_t block_count = static_cast<std::size_t>((rows + BLOCK_ENTRIES - 1) / BLOCK_ENTRIES);
    // One region for all the blocks, each with room for a whole block as any other has.
    if (block_count > 0) {
      const std::size_t bytes = block_count * BLOCK_BYTES;
      region_ = std::shared_ptr<void>(memory::map_region(bytes), [bytes](void* data) { memory::unmap_region(data, bytes); });
    }
    kept.rows.blocks.resize(block_count);
    const std::size_t first_piece = piece_hashes_.size();
    piece_hashes_.resize(first_piece + block_count);
    const std::size_t runs = std::clamp<std::size_t>(reading_.threads, 1, std::max<std::size_t>(block_count, 1));
    std::vector<Run> run(runs);
    for (std::size_t k = 0; k < runs; ++k) {
      run[k].first = block_count * k / runs;
      run[k].last = block_count * (k + 1) / runs;
    }
    const std::uint64_t limit = kept.open_start - (kept.open_follows_begin ? parser::MESSAGE_BEGIN.size() : 0);
    auto read_run = [&](Run& r) {
      for (std::size_t b = r.first; b < r.last && r.sound; ++b) {
        r.sound = !reading_.cancel.load(std::memory_order_relaxed) &&
                  read_block(b, kept, limit, r.end, piece_hashes_[first_piece + b]);
      }
    };
    std::vector<std::thread> helpers;
    for (std::size_t k = 1; k < runs; ++k) {
      helpers.emplace_back([&, k] {
        if (reading_.on_thread_start) reading_.on_thread_start();
        read_run(run[k]);
      });
    }
    read_run(run[0]);
    for (std::thread& helper : helpers) helper.join();
    for (std::size_t k = 0; k < runs; ++k) {
      if (!run[k].sound) return false;
      // Each run checked its entries from its own first one: that one also comes after the run before.
      if (k > 0 && run[k].first < run[k].last &&
          !entry_lies_within(kept.rows.blocks[run[k].first].entries[0], kept.rows.blocks[run[k].first].base,
                             kept.long_sizes, limit, run[k - 1].end)) {
        return false;
      }
    }
    kept.rows.rows = static_cast<std::size_t>(rows);
    return true;
  }

  // A run of blocks read by one thread: whether all were sound, and where its last entry's text ends.
  struct Run {
    std::size_t first = 0;
    std::size_t last = 0;
    std::uint64_t end = 0;
    bool sound = true;
  };

  // Reads block `b` into kept.rows.blocks[b] and its hash into `hash`; checks its entries.
  bool read_block(std::size_t b, KeptRows& kept, std::uint64_t limit, std::uint64_t& end, std::uint64_t& hash) const {
    const std::uint64_t first_row = std::uint64_t{b} * BLOCK_ENTRIES;
    const auto count = static_cast<std::size_t>(std::min<std::uint64_t>(header_[ROWS] - first_row, BLOCK_ENTRIES));
    const std::uint64_t offset = HEADER_BYTES + header_[PATH_BYTES] +
                                 (header_[DEFAULT_CHANGES] + header_[LONG_SIZES]) * PAIR_BYTES +
                                 bases_.size() * sizeof(std::uint64_t) + first_row * ENTRY_BYTES;
    EntryBlocks::Block& block = kept.rows.blocks[b];
    Entry* entries = static_cast<Entry*>(region_.get()) + first_row;
    block = {std::unique_ptr<Entry[], EntryBlocks::Memory>(entries, EntryBlocks::Memory{region_}), count, bases_[b]};
    if (!read_exactly(fd_, block.entries.get(), count * ENTRY_BYTES, offset)) return false;
    hash = hash_bytes(bytes_of(block.entries.get(), count * ENTRY_BYTES));
    for (std::size_t k = 0; k < count; ++k) {
      if (!entry_lies_within(block.entries[k], block.base, kept.long_sizes, limit, end)) return false;
    }
    return true;
  }

  int fd_;
  const Header& header_;
  const KeptIndexPlace& place_;
  const ReadLog& read_log_;
  const KeptReading& reading_;
  std::vector<std::uint64_t> piece_hashes_;
  std::vector<std::uint64_t> bases_;  // of each block: its entries' starts count from it
  std::shared_ptr<void> region_;  // the entries' memory
};

// Whether the header is of this format and layout.
bool header_of_this_format(const Header& header) {
  return header[MAGIC] == MAGIC_WORD && header[ORDER_MARK] == ORDER_MARK_WORD && header[VERSION] == FORMAT_VERSION &&
         header[ENTRY_SIZE] == ENTRY_BYTES && header[BLOCK_SIZE] == BLOCK_ENTRIES;
}

// Whether the header's counts are what a file of `file_size` bytes holds.
bool counts_fit(const Header& header, std::uint64_t file_size) {
  if (file_size < HEADER_BYTES) return false;
  // Each count is bounded by the file's size before any is multiplied: no sum can wrap.
  std::uint64_t rest = file_size - HEADER_BYTES;
  if (header[PATH_BYTES] > LONGEST_PATH || header[PATH_BYTES] > rest) return false;
  rest -= header[PATH_BYTES];
  if (header[DEFAULT_CHANGES] > rest / PAIR_BYTES) return false;
  rest -= header[DEFAULT_CHANGES] * PAIR_BYTES;
  if (header[LONG_SIZES] > rest / PAIR_BYTES) return false;
  rest -= header[LONG_SIZES] * PAIR_BYTES;
  if (header[ROWS] > rest / ENTRY_BYTES) return false;
  return rest == blocks_of(header[ROWS]) * sizeof(std::uint64_t) + header[ROWS] * ENTRY_BYTES;
}

// A name of a file beside `file` that no one else picks.
struct TemporaryFile {
  std::string path;
  int fd = -1;

  explicit TemporaryFile(const std::filesystem::path& file) : path(file.string() + ".XXXXXX") {
    fd = ::mkstemp(path.data());
    if (fd < 0) path.clear();
  }
  ~TemporaryFile() {
    if (fd >= 0) ::close(fd);
    if (!path.empty()) ::unlink(path.c_str());
  }
  // Closes it and gives it `file`'s name.
  bool rename_to(const std::filesystem::path& file) {
    const int closed = ::close(std::exchange(fd, -1));
    if (closed != 0 || ::rename(path.c_str(), file.c_str()) != 0) return false;
    path.clear();
    return true;
  }
};

}  // namespace

std::optional<LogStamp> regular_file_stamp(const std::string& path) {
  struct stat info {};
  if (::stat(path.c_str(), &info) != 0 || !S_ISREG(info.st_mode)) return std::nullopt;
  return LogStamp{static_cast<std::uint64_t>(info.st_size),
                  static_cast<std::int64_t>(info.st_mtim.tv_sec) * 1'000'000'000 + info.st_mtim.tv_nsec,
                  static_cast<std::uint64_t>(info.st_ino), static_cast<std::uint64_t>(info.st_dev)};
}

std::optional<KeptIndexPlace> kept_index_place(const std::filesystem::path& folder, const std::string& log_name) {
  std::error_code error;
  const std::filesystem::path absolute = std::filesystem::absolute(log_name, error).lexically_normal();
  if (error) return std::nullopt;
  const std::optional<LogStamp> stamp = regular_file_stamp(absolute.string());
  if (!stamp) return std::nullopt;
  char name[32];
  std::snprintf(name, sizeof name, "%016llx.index",
                static_cast<unsigned long long>(hash_bytes(absolute.native())));
  return KeptIndexPlace{folder / name, absolute.string(), *stamp};
}

std::unique_ptr<PieceScanner> open_piece_scanner(const KeptRows& kept) {
  const PieceScanner::OnPiece none = [](const Piece&) {};
  if (!kept.open_follows_begin) return std::make_unique<PieceScanner>(0, false, none);
  return std::make_unique<PieceScanner>(kept.open_start - parser::MESSAGE_BEGIN.size(), true, none);
}

KeptRead read_kept_index(int fd, const KeptIndexPlace& place, const ReadLog& read_log, const KeptReading& reading) {
  struct stat info {};
  Header header{};
  if (::fstat(fd, &info) != 0 || !S_ISREG(info.st_mode)) return {KeptVerdict::refused, {}};
  const auto file_size = static_cast<std::uint64_t>(info.st_size);
  if (file_size < HEADER_BYTES || !read_exactly(fd, header.data(), HEADER_BYTES, 0) || !header_of_this_format(header) ||
      !counts_fit(header, file_size)) {
    return {KeptVerdict::refused, {}};
  }
  const LogStamp& now = place.stamp;
  const std::uint64_t kept_size = header[LOG_SIZE];
  const bool same_file = header[LOG_INODE] == now.inode && header[LOG_DEVICE] == now.device;
  const bool same = same_file && kept_size == now.size && static_cast<std::int64_t>(header[LOG_MODIFIED]) == now.modified_ns;
  const bool grown = same_file && kept_size < now.size;
  if (!same && !grown) return {KeptVerdict::changed, {}};
  if (edge_hashes(read_log, kept_size) != std::pair(header[FIRST_EDGE_HASH], header[LAST_EDGE_HASH])) {
    return {KeptVerdict::changed, {}};
  }
  std::optional<KeptRows> rows = KeptReader(fd, header, place, read_log, reading).read();
  if (!rows) return {KeptVerdict::refused, {}};
  return {same ? KeptVerdict::same : KeptVerdict::grown, std::move(*rows)};
}

KeptRead read_kept_index(const KeptIndexPlace& place, const ReadLog& read_log, const KeptReading& reading) {
  const int fd = ::open(place.file.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return {errno == ENOENT ? KeptVerdict::missing : KeptVerdict::refused, {}};
  KeptRead read = read_kept_index(fd, place, read_log, reading);
  ::close(fd);
  return read;
}

bool write_kept_index(const KeptIndexPlace& place, const SettledRowsView& rows, const ReadLog& read_log,
                      const std::atomic<bool>& cancel) {
  std::error_code error;
  std::filesystem::create_directories(place.file.parent_path(), error);
  if (error) return false;
  TemporaryFile temporary(place.file);
  if (temporary.fd < 0) return false;

  std::uint64_t row_count = 0;
  const EntryStore::Settled& settled = rows.settled;
  // Each block of the file counts its entries' starts from its first one's (the store's blocks may
  // be filled unevenly, so the entries are packed again).
  std::vector<std::uint64_t> bases;
  for (const EntryStore::SettledBlock& block : settled.blocks) {
    for (std::size_t k = 0; k < block.entries.size(); ++k, ++row_count) {
      if (row_count % BLOCK_ENTRIES == 0) bases.push_back(unpack_entry(block.entries[k], block.base).start);
    }
  }
  const auto [first_hash, last_hash] = edge_hashes(read_log, place.stamp.size);
  Header header{};
  header[MAGIC] = MAGIC_WORD;
  header[ORDER_MARK] = ORDER_MARK_WORD;
  header[VERSION] = FORMAT_VERSION;
  header[ENTRY_SIZE] = ENTRY_BYTES;
  header[BLOCK_SIZE] = BLOCK_ENTRIES;
  header[LOG_SIZE] = place.stamp.size;
  header[LOG_MODIFIED] = static_cast<std::uint64_t>(place.stamp.modified_ns);
  header[LOG_INODE] = place.stamp.inode;
  header[LOG_DEVICE] = place.stamp.device;
  header[FIRST_EDGE_HASH] = first_hash;
  header[LAST_EDGE_HASH] = last_hash;
  header[PATH_BYTES] = place.log_path.size();
  header[ROWS] = row_count;
  header[DEFAULT_CHANGES] = settled.defaults.size();
  header[LONG_SIZES] = settled.long_sizes.size();
  header[OPEN_START] = rows.open_start;
  header[OPEN_FOLLOWS_BEGIN] = rows.open_follows_begin ? 1 : 0;

  std::string middle = place.log_path;
  for (const DefaultChange& change : settled.defaults) {
    append_word(middle, change.first_row);
    append_word(middle, static_cast<std::uint64_t>(change.code));
  }
  for (const auto& [start, size] : settled.long_sizes) {
    append_word(middle, start);
    append_word(middle, size);
  }
  for (const std::uint64_t base : bases) append_word(middle, base);
  std::vector<std::uint64_t> piece_hashes;
  piece_hashes.push_back(hash_bytes(bytes_of(header.data(), CHECKSUM * sizeof(std::uint64_t))));
  piece_hashes.push_back(hash_bytes(middle));

  // The entries go out BLOCK_ENTRIES at a time (the pieces the reader hashes), whatever the fill
  // of the store's blocks. The header, whose hash covers them, is written last, over its place.
  if (::lseek(temporary.fd, static_cast<off_t>(HEADER_BYTES), SEEK_SET) < 0 || !write_all(temporary.fd, middle)) {
    return false;
  }
  std::string staged;
  staged.reserve(BLOCK_BYTES);
  auto flush = [&] {
    piece_hashes.push_back(hash_bytes(staged));
    const bool written = write_all(temporary.fd, staged);
    staged.clear();
    return written && !cancel.load(std::memory_order_relaxed);
  };
  std::size_t row = 0;
  for (const EntryStore::SettledBlock& block : settled.blocks) {
    for (const Entry& entry : block.entries) {
      const std::uint64_t base = bases[row++ / BLOCK_ENTRIES];
      const MessageSpan span = unpack_entry(entry, block.base);
      // A block of the file reaching further than an entry tells (texts of a terabyte): kept not.
      if (!fits_block(base, span.start)) return false;
      const Entry packed = pack_entry(span, base);
      staged.append(bytes_of(&packed, sizeof packed));
      if (staged.size() == BLOCK_BYTES && !flush()) return false;
    }
  }
  if (!staged.empty() && !flush()) return false;
  header[CHECKSUM] = file_hash(piece_hashes);
  if (::pwrite(temporary.fd, header.data(), HEADER_BYTES, 0) != static_cast<ssize_t>(HEADER_BYTES)) return false;
  return temporary.rename_to(place.file);
}

void seal_kept_index(std::string& bytes) {
  Header header{};
  if (bytes.size() < HEADER_BYTES) return;
  std::memcpy(header.data(), bytes.data(), HEADER_BYTES);
  if (!counts_fit(header, bytes.size())) return;
  const std::string_view file(bytes);
  const std::size_t entries =
      HEADER_BYTES + static_cast<std::size_t>(header[PATH_BYTES] + (header[DEFAULT_CHANGES] + header[LONG_SIZES]) * PAIR_BYTES +
                                              blocks_of(header[ROWS]) * sizeof(std::uint64_t));
  std::vector<std::uint64_t> piece_hashes{hash_bytes(file.substr(0, CHECKSUM * sizeof(std::uint64_t))),
                                          hash_bytes(file.substr(HEADER_BYTES, entries - HEADER_BYTES))};
  for (std::size_t at = entries; at < file.size(); at += BLOCK_BYTES) piece_hashes.push_back(hash_bytes(file.substr(at, BLOCK_BYTES)));
  const std::uint64_t checksum = file_hash(piece_hashes);
  std::memcpy(bytes.data() + CHECKSUM * sizeof(std::uint64_t), &checksum, sizeof checksum);
}

}  // namespace tagwright::logstore
