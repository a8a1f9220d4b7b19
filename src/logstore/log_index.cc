#include "logstore/log_index.h"

#include <pthread.h>
#include <sched.h>
#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <condition_variable>
#include <map>
#include <mutex>
#include <optional>
#include <stdexcept>
#include <shared_mutex>
#include <string>
#include <string_view>
#include <thread>
#include <utility>

#include "logstore/log_files.h"
#include "logstore/message_entry.h"
#include "logstore/piece_scanner.h"
#include "parser/log_cuts.h"
#include "parser/logon_default.h"
#include "parser/parse_message.h"

namespace tagwright::logstore {
namespace {

using SteadyClock = std::chrono::steady_clock;

// Entries per block of the store: blocks never move once written, so rows are added without
// copying the ones before, and no doubling leaves unused room behind.
constexpr std::size_t BLOCK_ENTRIES = 4096;
// How many parsed rows are kept for readers that come back to them (the selected row, the rows
// on screen); when full, the lowest row is dropped.
constexpr std::size_t CACHED_ROWS = 256;
// How far after a planned split point a cut is looked for.
constexpr std::size_t SPLIT_SEARCH = 1 << 20;
// The first block a part reads; later ones double up to LogIndexOptions::read_block.
constexpr std::size_t FIRST_READ_BLOCK = 128 << 10;
// How often the first pass tells the reader where it stands.
constexpr auto PROGRESS_INTERVAL = std::chrono::milliseconds(50);
constexpr std::string_view LOGON_MSG_TYPE = "A";

// From row `first_row` on, a Logon's DefaultApplVerID is in force (see parser/logon_default.h).
// The index keeps these few changes beside its entries, which have no room for it, so that a row
// parsed alone is named as parse_messages names it in the whole log.
struct DefaultChange {
  std::size_t first_row = 0;
  dictionary::ApplVerCode code = dictionary::ApplVerCode::none;
};

// The code in force at `row` by `changes` (in row order); `before` ahead of the first.
dictionary::ApplVerCode code_at(const std::vector<DefaultChange>& changes, std::size_t row,
                                dictionary::ApplVerCode before = dictionary::ApplVerCode::none) {
  auto after = std::upper_bound(changes.begin(), changes.end(), row,
                                [](std::size_t r, const DefaultChange& change) { return r < change.first_row; });
  return after == changes.begin() ? before : std::prev(after)->code;
}

// A closed piece's entry and, for a Logon that gives one, the DefaultApplVerID it sets for the rows
// after it.
struct DescribedPiece {
  Entry entry;
  std::optional<dictionary::ApplVerCode> sets_default;
};

// Entries in blocks of BLOCK_ENTRIES (the last one partly filled), with the DefaultApplVerID
// changes among them (rows counted from the first entry held).
struct EntryBlocks {
  struct Block {
    std::unique_ptr<Entry[]> entries;
    std::size_t count = 0;
  };
  std::vector<Block> blocks;
  std::size_t rows = 0;
  std::vector<DefaultChange> defaults;

  void push(const DescribedPiece& piece) {
    if (blocks.empty() || blocks.back().count == BLOCK_ENTRIES) {
      blocks.push_back({std::make_unique_for_overwrite<Entry[]>(BLOCK_ENTRIES), 0});
    }
    blocks.back().entries[blocks.back().count++] = piece.entry;
    ++rows;
    if (piece.sets_default) defaults.push_back({rows, *piece.sets_default});
  }
};

// Bytes read at a time for a reader going through rows in order.
constexpr std::size_t READ_AHEAD = 256 << 10;

// A thread's last block read ahead: which log (an id never reused), which epoch, where.
struct ReadAheadBlock {
  std::uint64_t log = 0;
  std::uint64_t epoch = 0;
  std::uint64_t from = 0;
  std::string bytes;
};

std::atomic<std::uint64_t> next_log_id{1};

// The MsgTypes of one settled block of rows, copied at once for a reader that reads every row's
// type (a find for "35=D", skipping heartbeats): the rows after the first cost no lock. Per row:
// the type's bytes and their count, or TYPE_UNKNOWN when the entry does not hold it.
struct TypeBlock {
  static constexpr char TYPE_UNKNOWN = 3;
  std::uint64_t log = 0;
  std::uint64_t epoch = 0;
  std::size_t first = 0;
  std::vector<std::array<char, 3>> types;

  bool holds(std::uint64_t log_id, std::uint64_t current_epoch, std::size_t row) const {
    return log == log_id && epoch == current_epoch && row >= first && row - first < types.size();
  }
};

}  // namespace

struct LogIndex::State {
  const std::uint64_t id = next_log_id++;
  std::vector<std::string> names;
  LogIndexOptions options;

  mutable std::shared_mutex files_mutex;  // shared: reading bytes; exclusive: looking again
  LogFiles files;

  // What readers see; guarded by `mutex`.
  mutable std::mutex mutex;
  // Committed (settled) rows: blocks of any fill, with the first row of each.
  std::vector<EntryBlocks::Block> blocks;
  std::vector<std::size_t> block_first_row;
  std::size_t settled = 0;
  std::vector<Entry> tail;  // rows past the settled ones, shown
  // The DefaultApplVerID changes of the settled rows, and of the tail (rows counted from its first).
  std::vector<DefaultChange> defaults;
  std::vector<DefaultChange> tail_defaults;
  // The most rows once readable: those past the rows now were taken back (by a restart, or a last
  // message shown while still and then written on) and read as empty.
  std::size_t rows_taken_back = 0;
  std::map<std::uint64_t, std::uint64_t> long_sizes;  // by entry start, for texts of 4 GiB or more
  Growth growth;
  std::atomic<std::uint64_t> epoch_now{0};  // growth.epoch, for a reader that takes no lock

  mutable std::mutex cache_mutex;
  mutable std::map<std::size_t, std::shared_ptr<const parser::FixMessage>> cache;
  mutable std::uint64_t cache_epoch = 0;
  const dictionary::Vocabulary* vocabulary = &dictionary::built_in_vocabulary();  // under cache_mutex

  // The first pass and following.
  std::mutex pass_mutex;  // one pass or refresh at a time
  std::thread pass_thread;
  std::atomic<bool> cancel{false};
  std::atomic<std::uint64_t> bytes_done{0};
  std::unique_ptr<PieceScanner> follower;  // the last part's scanner, its last piece still open
  std::uint64_t cuts = 0;                  // cuts found in the whole log (for a log of only "8=FIX")
  SteadyClock::time_point last_change{};
  SteadyClock::time_point last_report{};
  bool followable = false;
  std::atomic<bool> pass_ended{false};

  // Told as on_change is, while a refresh that asked for it runs (set and cleared under pass_mutex).
  std::function<void(const Growth&)> on_refresh_change;

  void notify(bool force) {
    if (!options.on_change && !on_refresh_change) return;
    const auto now = SteadyClock::now();
    if (!force && now - last_report < PROGRESS_INTERVAL) return;
    last_report = now;
    const Growth now_growth = snapshot();
    if (options.on_change) options.on_change(now_growth);
    if (on_refresh_change) on_refresh_change(now_growth);
  }

  Growth snapshot() const {
    std::lock_guard lock(mutex);
    Growth g = growth;
    g.bytes_indexed = std::min(bytes_done.load(), g.bytes_total);
    return g;
  }

  // Adds committed rows (in log order).
  void commit(EntryBlocks&& more) {
    std::lock_guard lock(mutex);
    for (const DefaultChange& change : more.defaults) defaults.push_back({settled + change.first_row, change.code});
    for (EntryBlocks::Block& block : more.blocks) {
      if (block.count == 0) continue;
      block_first_row.push_back(settled);
      settled += block.count;
      blocks.push_back(std::move(block));
    }
    growth.settled_rows = settled;
    growth.rows = settled + tail.size();
  }

  // Adds the full blocks of `more` (all but its last), keeping the rest in it.
  void commit_full_blocks(EntryBlocks& more) {
    EntryBlocks full;
    full.blocks.assign(std::make_move_iterator(more.blocks.begin()), std::make_move_iterator(more.blocks.end() - 1));
    more.blocks.erase(more.blocks.begin(), more.blocks.end() - 1);
    full.rows = more.rows - more.blocks.back().count;
    more.rows -= full.rows;
    // A change right after the full blocks' last row goes with them: it names rows not yet readable.
    auto kept = std::find_if(more.defaults.begin(), more.defaults.end(),
                             [&](const DefaultChange& change) { return change.first_row > full.rows; });
    full.defaults.assign(more.defaults.begin(), kept);
    more.defaults.erase(more.defaults.begin(), kept);
    for (DefaultChange& change : more.defaults) change.first_row -= full.rows;
    commit(std::move(full));
  }

  // Copies the types of the settled block holding row i into `out`; false when row i is not
  // settled (its entry may still change).
  bool copy_types(std::size_t i, TypeBlock& out) const {
    std::lock_guard lock(mutex);
    if (i >= settled) return false;
    auto it = std::upper_bound(block_first_row.begin(), block_first_row.end(), i);
    const std::size_t b = static_cast<std::size_t>(it - block_first_row.begin()) - 1;
    const EntryBlocks::Block& block = blocks[b];
    out.log = id;
    out.epoch = growth.epoch;
    out.first = block_first_row[b];
    out.types.resize(block.count);
    for (std::size_t k = 0; k < block.count; ++k) {
      std::array<char, 3>& type = out.types[k];
      if (const auto known = short_msg_type(block.entries[k])) {
        std::copy(known->begin(), known->end(), type.begin());
        type[2] = static_cast<char>(known->size());
      } else {
        type[2] = TypeBlock::TYPE_UNKNOWN;
      }
    }
    return true;
  }

  // Row i's entry, its text's size, and with `code` the DefaultApplVerID in force for it.
  Entry entry(std::size_t i, std::uint64_t& size, std::uint64_t* epoch = nullptr,
              dictionary::ApplVerCode* code = nullptr) const {
    std::lock_guard lock(mutex);
    if (epoch) *epoch = growth.epoch;
    Entry e;
    if (i >= settled + tail.size()) {
      // A row taken back, read by a reader that has not heard of it yet (a restart's result is
      // on its way to the window): an empty text, rather than a fault.
      if (i >= rows_taken_back) throw std::out_of_range("no row " + std::to_string(i));
      e.flags = Entry::WHOLE_LOG;
      if (code) *code = dictionary::ApplVerCode::none;
    } else if (i >= settled) {
      e = tail[i - settled];
      if (code) *code = code_at(tail_defaults, i - settled, code_at(defaults, i));
    } else {
      auto it = std::upper_bound(block_first_row.begin(), block_first_row.end(), i);
      const std::size_t b = static_cast<std::size_t>(it - block_first_row.begin()) - 1;
      e = blocks[b].entries[i - block_first_row[b]];
      if (code) *code = code_at(defaults, i);
    }
    size = e.size;
    if (e.size == UINT32_MAX) size = long_sizes.at(e.start);
    return e;
  }

  std::string read(std::uint64_t from, std::uint64_t size) const {
    std::shared_lock lock(files_mutex);
    std::string out;
    files.read(from, static_cast<std::size_t>(size), out);
    return out;
  }

  // The log's bytes [from, from + size) for a reader going through rows in order (a search): read
  // in blocks of READ_AHEAD kept per thread, so that a million rows cost a few hundred reads of
  // the file instead of a million. The view holds until this thread's next call.
  std::string_view read_ahead(std::uint64_t epoch, std::uint64_t from, std::uint64_t size) const {
    thread_local ReadAheadBlock block;
    const bool held = block.log == id && block.epoch == epoch && from >= block.from &&
                      from + size <= block.from + block.bytes.size();
    if (!held) {
      if (size > READ_AHEAD) {
        block.log = 0;
        block.bytes = read(from, size);
        return block.bytes;
      }
      block.log = id;
      block.epoch = epoch;
      block.from = from;
      // A text longer than a block, read before, leaves no room of its size behind.
      if (block.bytes.capacity() > 2 * READ_AHEAD) std::string().swap(block.bytes);
      block.bytes.clear();
      std::shared_lock lock(files_mutex);
      files.read(from, READ_AHEAD, block.bytes);
    }
    const auto offset = static_cast<std::size_t>(from - block.from);
    return std::string_view(block.bytes).substr(offset, static_cast<std::size_t>(size));
  }

  // An entry for a closed piece, with its long size noted, and the DefaultApplVerID it sets when
  // it is a Logon: such a rare message is parsed to know.
  std::optional<DescribedPiece> describe(const Piece& piece) {
    std::uint64_t long_size = 0;
    std::optional<Entry> entry = describe_piece(piece, &long_size);
    if (!entry) return std::nullopt;
    if (entry->size == UINT32_MAX) {
      std::lock_guard lock(mutex);
      long_sizes[entry->start] = long_size;
    }
    DescribedPiece described{*entry, std::nullopt};
    if (short_msg_type(*entry) == LOGON_MSG_TYPE) {
      described.sets_default = parser::logon_default_appl_ver_id(parser::parse_message(*piece_chunk(piece)));
    }
    return described;
  }

  void run_first_pass();

  // On a thread that ends after it: the first pass, giving way to other work when asked to.
  void run_first_pass_yielding() {
    yield_to_other_work();
    run_first_pass();
  }
  // When asked to (LogIndexOptions::yield_cpu): from now on this thread runs only when no other
  // work wants the core. A lower nice value is not enough: at nice 10 a window showing the first
  // rows of 1 GB still waited 300 ms for the web view's process to get a core.
  void yield_to_other_work() const {
    if (!options.yield_cpu) return;
    const sched_param param{};
    ::pthread_setschedparam(::pthread_self(), SCHED_IDLE, &param);
  }
  void index_part(std::uint64_t from, std::uint64_t to, bool at_cut, bool last, EntryBlocks& out, bool publish,
                  std::uint64_t& cuts_found);
  std::vector<std::uint64_t> split_points(std::uint64_t size) const;
  void update_tail();
  void follow();
};

// Where the log may be split for the threads: "8=FIX" that surely starts a message (no digit
// before it), a little after each equal share.
std::vector<std::uint64_t> LogIndex::State::split_points(std::uint64_t size) const {
  std::vector<std::uint64_t> points{0};
  const unsigned parts = std::max(1u, options.threads);
  for (unsigned k = 1; k < parts; ++k) {
    const std::uint64_t planned = size / parts * k;
    const std::uint64_t least = options.min_part_bytes;
    if (planned < points.back() + least || size - planned < least) continue;
    const std::string window = read(planned, SPLIT_SEARCH);
    for (std::size_t at = window.find(parser::MESSAGE_BEGIN); at != std::string::npos;
         at = window.find(parser::MESSAGE_BEGIN, at + 1)) {
      if (at > 0 && !(window[at - 1] >= '0' && window[at - 1] <= '9')) {
        points.push_back(planned + at);
        break;
      }
    }
  }
  return points;
}

// Indexes the log's bytes [from, to): `from` is its start or a cut. Committed rows go to `out`
// (or, with `publish`, straight to the readers). The last part keeps its open piece in the
// follower instead of closing it.
void LogIndex::State::index_part(std::uint64_t from, std::uint64_t to, bool at_cut, bool last, EntryBlocks& out,
                                 bool publish, std::uint64_t& cuts_found) {
  const std::size_t read_block = std::max<std::size_t>(1, options.read_block);
  auto on_piece = [&](const Piece& piece) {
    if (std::optional<DescribedPiece> described = describe(piece)) out.push(*described);
  };
  auto scanner = std::make_unique<PieceScanner>(from, at_cut, on_piece);
  std::uint64_t at = from;
  // Small blocks first, so that the first rows are readable at once; then larger ones.
  std::size_t block = std::min<std::size_t>(read_block, FIRST_READ_BLOCK);
  while (at < to && !cancel.load(std::memory_order_relaxed)) {
    const std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(block, to - at));
    block = std::min(block * 2, read_block);
    std::size_t got = 0;
    {
      std::shared_lock lock(files_mutex);
      got = files.read_into(at, want, scanner->reserve(want));
    }
    scanner->commit(got);
    if (got == 0) break;
    at += got;
    bytes_done.fetch_add(got, std::memory_order_relaxed);
    scanner->scan();
    if (publish && out.blocks.size() > 1) {
      const bool first_rows = growth.settled_rows == 0;  // only this thread adds rows now
      commit_full_blocks(out);
      notify(first_rows);  // the first rows are told at once, later ones at most every interval
    }
  }
  if (cancel.load()) return;  // the open piece is not known to end where the reading stopped
  if (last) {
    scanner->set_on_piece([](const Piece&) {});
    scanner->shrink();
    cuts_found += scanner->cuts();
    // Later bytes reach the follower, which hands its pieces over here.
    follower = std::move(scanner);
    return;
  }
  scanner->finish();
  cuts_found += scanner->cuts();
}

void LogIndex::State::run_first_pass() {
  const std::uint64_t size = files.size();
  {
    std::lock_guard lock(mutex);
    growth.bytes_total = size;
    growth.indexing = true;
  }
  notify(true);
  const std::vector<std::uint64_t> points = split_points(size);
  const std::size_t parts = points.size();
  std::vector<EntryBlocks> found(parts);
  std::vector<std::uint64_t> cuts_found(parts, 0);
  std::vector<std::thread> helpers;
  std::vector<bool> ended(parts, false);
  std::mutex ended_mutex;
  std::condition_variable part_ended;
  for (std::size_t k = 1; k < parts; ++k) {
    const std::uint64_t end = k + 1 < parts ? points[k + 1] : size;
    helpers.emplace_back([&, k, end] {
      yield_to_other_work();
      index_part(points[k], end, true, k + 1 == parts, found[k], false, cuts_found[k]);
      std::lock_guard lock(ended_mutex);
      ended[k] = true;
      part_ended.notify_all();
    });
  }
  index_part(0, parts > 1 ? points[1] : size, false, parts == 1, found[0], true, cuts_found[0]);
  commit(std::move(found[0]));
  for (std::size_t k = 1; k < parts; ++k) {
    // Its rows wait for the parts before it; meanwhile the reader still hears of the progress.
    while (true) {
      std::unique_lock lock(ended_mutex);
      if (part_ended.wait_for(lock, PROGRESS_INTERVAL, [&] { return bool(ended[k]); })) break;
      lock.unlock();
      notify(false);
    }
    helpers[k - 1].join();
    // After a cancel a part may have stopped early: the parts after it would leave a gap.
    if (!cancel.load()) commit(std::move(found[k]));
  }
  cuts = parts - 1;
  for (std::uint64_t c : cuts_found) cuts += c;
  followable = !cancel.load();
  if (followable) {
    // A file on disk that has not changed for a while is still: its last message shows at once.
    struct stat info {};
    last_change = SteadyClock::now();
    if (!names.empty() && ::stat(names.back().c_str(), &info) == 0) {
      const auto modified = std::chrono::system_clock::from_time_t(info.st_mtim.tv_sec) +
                            std::chrono::nanoseconds(info.st_mtim.tv_nsec);
      const auto age = std::chrono::system_clock::now() - modified;
      if (age > std::chrono::system_clock::duration::zero()) {
        last_change -= std::chrono::duration_cast<SteadyClock::duration>(age);
      }
    }
    update_tail();
  }
  {
    std::lock_guard lock(mutex);
    growth.indexing = false;
  }
  // A pass stopped early keeps where it got to, so that its readers can tell how far that was.
  if (!cancel.load()) bytes_done = size;
  notify(true);
  pass_ended = true;
}

// The rows past the settled ones: what the log's open end would give if it ended now, shown
// once its last message ends with a CheckSum and a delimiter, or the files have been still.
void LogIndex::State::update_tail() {
  std::vector<Entry> provisional;
  std::vector<DefaultChange> provisional_defaults;
  const std::uint64_t follower_cuts = follower->finish_copy([&](const Piece& piece) {
    if (std::optional<DescribedPiece> described = describe(piece)) {
      provisional.push_back(described->entry);
      if (described->sets_default) provisional_defaults.push_back({provisional.size(), *described->sets_default});
    }
  });
  const bool still = SteadyClock::now() - last_change >= options.still_time;
  std::lock_guard lock(mutex);
  if (settled == 0 && provisional.empty() && cuts + follower_cuts > 0 && growth.bytes_total > 0) {
    // Only "8=FIX" and whitespace so far: the whole log is the one message.
    Entry whole;
    whole.start = 0;
    whole.flags = Entry::WHOLE_LOG | Entry::NO_SPOTS;
    if (growth.bytes_total >= UINT32_MAX) {
      whole.size = UINT32_MAX;
      long_sizes[0] = growth.bytes_total;
    } else {
      whole.size = static_cast<std::uint32_t>(growth.bytes_total);
    }
    provisional.push_back(whole);
  }
  const bool complete = !provisional.empty() && (provisional.back().flags & Entry::CHECKSUM_ENDED) &&
                        !(provisional.back().flags & Entry::WHOLE_LOG);
  if (!still && !complete && !provisional.empty()) provisional.pop_back();
  rows_taken_back = std::max(rows_taken_back, growth.rows);
  tail = std::move(provisional);
  tail_defaults = std::move(provisional_defaults);
  growth.rows = settled + tail.size();
  growth.settled_rows = settled;
}

// Reads what was appended since the last look into the follower.
void LogIndex::State::follow() {
  const std::uint64_t size = files.size();
  const std::size_t read_block = std::max<std::size_t>(1, options.read_block);
  EntryBlocks closed;
  PieceScanner::OnPiece keep = [&](const Piece& piece) {
    if (std::optional<DescribedPiece> described = describe(piece)) closed.push(*described);
  };
  // The follower's own callback belongs to the first pass; hand its pieces over here instead.
  std::unique_ptr<PieceScanner> scanner = std::move(follower);
  scanner->set_on_piece(keep);
  std::uint64_t at = scanner->end();
  while (at < size) {
    const std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(read_block, size - at));
    std::string bytes = read(at, want);
    if (bytes.empty()) break;
    scanner->append(bytes);
    at += bytes.size();
    scanner->scan();
  }
  follower = std::move(scanner);
  bytes_done = at;
  {
    std::lock_guard lock(mutex);
    growth.bytes_total = size;
  }
  commit(std::move(closed));
}

std::variant<std::shared_ptr<LogIndex>, OpenError> LogIndex::open(std::vector<std::string> files,
                                                                  LogIndexOptions options) {
  auto state = std::make_unique<State>();
  if (std::optional<LogFiles::Error> error = LogFiles::open(files, state->files)) {
    return OpenError{error->file, error->reason};
  }
  state->names = std::move(files);
  if (options.vocabulary != nullptr) state->vocabulary = options.vocabulary;
  state->options = std::move(options);
  state->growth.bytes_total = state->files.size();
  return std::make_shared<LogIndex>(std::move(state));
}

LogIndex::LogIndex(std::unique_ptr<State> state) : state_(std::move(state)) {}

LogIndex::~LogIndex() {
  cancel();
  wait();
}

void LogIndex::start() {
  std::lock_guard lock(state_->pass_mutex);
  if (state_->pass_thread.joinable()) return;
  state_->pass_thread = std::thread([state = state_.get()] { state->run_first_pass_yielding(); });
}

void LogIndex::cancel() { state_->cancel = true; }

void LogIndex::wait() {
  std::lock_guard lock(state_->pass_mutex);
  if (state_->pass_thread.joinable()) state_->pass_thread.join();
}

Growth LogIndex::refresh(std::function<void(const Growth&)> on_change) {
  State& s = *state_;
  std::unique_lock pass(s.pass_mutex, std::try_to_lock);
  if (!pass.owns_lock()) return growth();
  if (!s.pass_ended.load() || !s.followable || s.cancel.load()) return growth();
  if (s.pass_thread.joinable()) s.pass_thread.join();
  s.on_refresh_change = std::move(on_change);
  // Whatever way this refresh returns, its listener is not told again.
  struct Forget {
    State& s;
    ~Forget() { s.on_refresh_change = nullptr; }
  } forget{s};
  LogFiles::Change change;
  {
    std::unique_lock lock(s.files_mutex);
    change = s.files.look_again();
  }
  // Readers hold the shared lock only: a rotated file, closed for the last time, frees its blocks
  // without making them wait.
  s.files.close_replaced();
  if (change == LogFiles::Change::restarted) {
    // The rows read before are freed after the lock is let go: readers wait for none of it.
    std::vector<EntryBlocks::Block> old_blocks;
    std::map<std::uint64_t, std::uint64_t> old_long_sizes;
    {
      std::lock_guard lock(s.mutex);
      s.rows_taken_back = std::max(s.rows_taken_back, s.growth.rows);
      old_blocks.swap(s.blocks);
      s.block_first_row.clear();
      s.settled = 0;
      s.tail.clear();
      s.defaults.clear();
      s.tail_defaults.clear();
      old_long_sizes.swap(s.long_sizes);
      const std::uint64_t epoch = s.growth.epoch + 1;
      s.growth = Growth{};
      s.growth.epoch = epoch;
      s.epoch_now = epoch;
    }
    old_blocks.clear();
    old_long_sizes.clear();
    s.bytes_done = 0;
    s.follower.reset();
    s.pass_ended = false;
    // On a thread of its own, which can give way to other work and end with it.
    std::thread([&s] { s.run_first_pass_yielding(); }).join();
    return growth();
  }
  if (change == LogFiles::Change::grown) {
    s.follow();
    s.last_change = SteadyClock::now();
  }
  const Growth before = growth();
  s.update_tail();
  const Growth after = growth();
  if (change == LogFiles::Change::grown || !(before == after)) s.notify(true);
  return after;
}

const std::vector<std::string>& LogIndex::files() const { return state_->names; }

void LogIndex::set_vocabulary(const dictionary::Vocabulary& vocabulary) {
  std::lock_guard lock(state_->cache_mutex);
  state_->vocabulary = &vocabulary;
  state_->cache.clear();
}

std::size_t LogIndex::size() const { return growth().rows; }

std::shared_ptr<const parser::FixMessage> LogIndex::message(std::size_t i) const {
  State& s = *state_;
  const std::uint64_t epoch = growth().epoch;
  std::uint64_t size = 0;
  dictionary::ApplVerCode default_appl_ver_id = dictionary::ApplVerCode::none;
  const Entry entry = s.entry(i, size, nullptr, &default_appl_ver_id);
  const bool settled = i < growth().settled_rows;
  const dictionary::Vocabulary* vocabulary = nullptr;
  {
    std::lock_guard lock(s.cache_mutex);
    if (s.cache_epoch != epoch) {
      s.cache.clear();
      s.cache_epoch = epoch;
    }
    if (settled) {
      if (auto it = s.cache.find(i); it != s.cache.end()) return it->second;
    }
    vocabulary = s.vocabulary;
  }
  auto record = std::make_shared<const parser::FixMessage>(
      parser::parse_message(chunk_text(s.read(entry.start, size), entry.flags), *vocabulary, default_appl_ver_id));
  if (settled) {
    std::lock_guard lock(s.cache_mutex);
    // A row parsed with a vocabulary replaced meanwhile is handed out but not kept.
    if (s.vocabulary != vocabulary) return record;
    if (s.cache.size() >= CACHED_ROWS) s.cache.erase(s.cache.begin());
    s.cache[i] = record;
  }
  return record;
}

std::string LogIndex::msg_type(std::size_t i) const {
  std::string type;
  msg_type_view(i, type);
  return type;
}

OrderIds LogIndex::order_ids(std::size_t i) const {
  std::uint64_t size = 0;
  const Entry entry = state_->entry(i, size);
  // The entry holds where each value lies unless the message gave it no room (a value too long,
  // or no spots at all): then the record answers.
  auto spotted = [&](IndexedTag tag) {
    return !(entry.flags & Entry::NO_SPOTS) && entry.spot_size[static_cast<std::size_t>(tag)] != Entry::LONG_SIZE_MARK;
  };
  if (!spotted(IndexedTag::client_order_id) || !spotted(IndexedTag::orig_client_order_id) ||
      !spotted(IndexedTag::order_id)) {
    return order_ids_of(*message(i));
  }
  auto value = [&](IndexedTag tag) -> std::string {
    const auto spot = static_cast<std::size_t>(tag);
    if (entry.spot_size[spot] == 0) return {};
    return state_->read(entry.start + entry.spot_offset[spot], entry.spot_size[spot]);
  };
  return {value(IndexedTag::client_order_id), value(IndexedTag::orig_client_order_id), value(IndexedTag::order_id)};
}

std::string LogIndex::source(std::size_t i) const {
  std::uint64_t size = 0;
  const Entry entry = state_->entry(i, size);
  return chunk_text(state_->read(entry.start, size), entry.flags);
}

std::string_view LogIndex::msg_type_view(std::size_t i, std::string& scratch) const {
  thread_local TypeBlock block;
  const State& s = *state_;
  if (block.holds(s.id, s.epoch_now.load(), i) || s.copy_types(i, block)) {
    const std::array<char, 3>& type = block.types[i - block.first];
    if (type[2] != TypeBlock::TYPE_UNKNOWN) {
      scratch.assign(type.data(), static_cast<std::size_t>(type[2]));
      return scratch;
    }
  }
  // A row not settled yet, or a type longer than its entry holds: from the entry, the log at the
  // type's spot, or the parsed record.
  std::uint64_t size = 0;
  const Entry entry = s.entry(i, size);
  const auto spot = static_cast<std::size_t>(IndexedTag::msg_type);
  if (const auto type = short_msg_type(entry)) {
    scratch.assign(*type);
  } else if (!(entry.flags & Entry::NO_SPOTS) && entry.spot_size[spot] != Entry::LONG_SIZE_MARK) {
    scratch = s.read(entry.start + entry.spot_offset[spot], entry.spot_size[spot]);
  } else {
    scratch = message(i)->msg_type;
  }
  return scratch;
}

std::string_view LogIndex::source_view(std::size_t i, std::string& scratch) const {
  std::uint64_t size = 0;
  std::uint64_t epoch = 0;
  const Entry entry = state_->entry(i, size, &epoch);
  chunk_text_into(state_->read_ahead(epoch, entry.start, size), entry.flags, scratch);
  return scratch;
}

Growth LogIndex::growth() const { return state_->snapshot(); }

}  // namespace tagwright::logstore
