#include "logstore/log_index.h"

#include <sys/stat.h>

#include <algorithm>
#include <array>
#include <atomic>
#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <thread>
#include <utility>

#include "logstore/entry_store.h"
#include "logstore/first_pass.h"
#include "logstore/kept_index.h"
#include "logstore/log_files.h"
#include "logstore/message_entry.h"
#include "logstore/piece_scanner.h"
#include "logstore/shared_log_files.h"
#include "parser/log_cuts.h"
#include "parser/parse_message.h"

namespace tagwright::logstore {
namespace {

using SteadyClock = std::chrono::steady_clock;

// How many parsed rows are kept for readers that come back to them (the selected row, the rows
// on screen); when full, the lowest row is dropped.
constexpr std::size_t CACHED_ROWS = 256;
// Bytes read at a time for a reader going through rows in order.
constexpr std::size_t READ_AHEAD = 256 << 10;
// A message whose text is at least this long takes more than a few milliseconds to read and parse:
// message_at_hand() says so until it was parsed and kept, so that a window reads it elsewhere.
constexpr std::uint64_t LONG_MESSAGE_BYTES = 256 << 10;

// A thread's last block read ahead: which log (an id never reused), which epoch, where.
struct ReadAheadBlock {
  std::uint64_t log = 0;
  std::uint64_t epoch = 0;
  std::uint64_t from = 0;
  std::string bytes;
};

std::atomic<std::uint64_t> next_log_id{1};

// When the log last changed, on the steady clock: when its last file was last written, so that a
// file that has not changed for a while is still and its last message shows at once.
SteadyClock::time_point last_written(const std::vector<std::string>& names) {
  SteadyClock::time_point written = SteadyClock::now();
  struct stat info {};
  if (!names.empty() && ::stat(names.back().c_str(), &info) == 0) {
    const auto modified = std::chrono::system_clock::from_time_t(info.st_mtim.tv_sec) +
                          std::chrono::nanoseconds(info.st_mtim.tv_nsec);
    const auto age = std::chrono::system_clock::now() - modified;
    if (age > std::chrono::system_clock::duration::zero()) {
      written -= std::chrono::duration_cast<SteadyClock::duration>(age);
    }
  }
  return written;
}

}  // namespace

struct LogIndex::State {
  explicit State(LogFiles opened) : files(std::move(opened)) {}

  const std::uint64_t id = next_log_id++;
  std::vector<std::string> names;
  LogIndexOptions options;
  SharedLogFiles files;
  EntryStore store;  // what readers see

  mutable std::mutex cache_mutex;
  mutable std::map<std::size_t, std::shared_ptr<const parser::FixMessage>> cache;
  mutable std::uint64_t cache_epoch = 0;
  const dictionary::Vocabulary* vocabulary = &dictionary::built_in_vocabulary();  // under cache_mutex
  // The last long row past the settled ones that was parsed, kept while its text lies where it
  // did (a row still being written moves its end): such a row is not in `cache`, and reading a
  // long one again at every look would cost as much as the first time. Under cache_mutex.
  struct KeptTail {
    std::uint64_t epoch = 0;
    std::size_t row = 0;
    std::uint64_t start = 0;
    std::uint64_t size = 0;
    std::shared_ptr<const parser::FixMessage> record;

    bool holds(std::uint64_t at_epoch, std::size_t i, const MessageSpan& entry) const {
      return record != nullptr && epoch == at_epoch && row == i && start == entry.start && size == entry.size;
    }
  };
  mutable KeptTail kept_tail;

  // The first pass and following.
  std::mutex pass_mutex;  // one pass or refresh at a time
  std::thread pass_thread;
  std::atomic<bool> cancel{false};
  std::unique_ptr<PieceScanner> follower;  // the last part's scanner, its last piece still open
  std::uint64_t cuts = 0;                  // cuts found by the first pass in the whole log
  std::atomic<bool> has_cuts{false};       // the log holds a cut, its open end read as if ended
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
    const Growth now_growth = store.snapshot();
    if (options.on_change) options.on_change(now_growth);
    if (on_refresh_change) on_refresh_change(now_growth);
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
        block.bytes = files.read(from, size);
        return block.bytes;
      }
      block.log = id;
      block.epoch = epoch;
      block.from = from;
      // A text longer than a block, read before, leaves no room of its size behind.
      if (block.bytes.capacity() > 2 * READ_AHEAD) std::string().swap(block.bytes);
      block.bytes.clear();
      files.read(from, READ_AHEAD, block.bytes);
    }
    const auto offset = static_cast<std::size_t>(from - block.from);
    return std::string_view(block.bytes).substr(offset, static_cast<std::size_t>(size));
  }

  // A row's chunk (see chunk_text) in `scratch`, its text read through the reading ahead.
  std::string_view chunk(std::uint64_t epoch, const MessageSpan& entry, std::string& scratch) const {
    chunk_text_into(read_ahead(epoch, entry.start, entry.size), entry.flags, scratch);
    return scratch;
  }

  // On a thread that ends after it: the first pass, giving way to other work when asked to.
  void run_first_pass_yielding() {
    yield_to_other_work(options);
    run_first_pass();
  }
  void run_first_pass();
  // The kept index of this log, when one is asked for and the log is one regular file of `size`.
  std::optional<KeptIndexPlace> kept_index_place(std::uint64_t size) const;
  // Reads the kept index into the store, when it holds this log's rows, with the follower and cuts
  // the first pass would leave.
  KeptVerdict take_kept_index(const KeptIndexPlace& place);
  ReadLog log_reader() const {
    return [this](std::uint64_t from, std::uint64_t size) { return files.read(from, size); };
  }
  void start_over();
  Growth take_change(LogFiles::Change change);
  void update_tail();
  void follow();
};

// Indexes the whole log, then lets it be followed from where the pass ended.
void LogIndex::State::run_first_pass() {
  const std::uint64_t size = files.size();
  store.begin_pass(size);
  notify(true);
  const std::optional<KeptIndexPlace> kept_place = kept_index_place(size);
  const KeptVerdict kept = kept_place ? take_kept_index(*kept_place) : KeptVerdict::missing;
  if (kept == KeptVerdict::same || kept == KeptVerdict::grown) {
    follow();  // the open piece, and what was appended since
  } else {
    FirstPass::Ended ended = FirstPass(options, files, store, cancel, [this](bool force) { notify(force); }).run(size);
    follower = std::move(ended.follower);
    cuts = ended.cuts;
  }
  followable = !cancel.load();
  if (followable) {
    last_change = last_written(names);
    update_tail();
  }
  store.end_pass();
  // A pass stopped early keeps where it got to, so that its readers can tell how far that was.
  if (!cancel.load()) store.set_bytes_indexed(size);
  notify(true);
  pass_ended = true;
  // A refresh waits for this thread to end before it changes the store.
  if (kept_place && followable && kept != KeptVerdict::same) {
    write_kept_index(*kept_place,
                     {store.settled(), follower->open_piece_start(), follower->open_piece_follows_begin()},
                     log_reader(), cancel);
  }
}

std::optional<KeptIndexPlace> LogIndex::State::kept_index_place(std::uint64_t size) const {
  if (options.kept_index_folder.empty() || names.size() != 1) return std::nullopt;
  std::optional<KeptIndexPlace> place = logstore::kept_index_place(options.kept_index_folder, names.front());
  // A file that changed since it was opened is read as it was then: its stamp says otherwise.
  if (!place || place->stamp.size != size) return std::nullopt;
  return place;
}

KeptVerdict LogIndex::State::take_kept_index(const KeptIndexPlace& place) {
  KeptRead kept = read_kept_index(place, log_reader(), {cancel, options.threads, [this] { yield_to_other_work(options); }});
  if (kept.verdict != KeptVerdict::same && kept.verdict != KeptVerdict::grown) return kept.verdict;
  follower = open_piece_scanner(kept.rows);
  cuts = kept.rows.open_follows_begin ? 1 : 0;
  store.add_long_sizes(kept.rows.long_sizes);
  store.set_bytes_indexed(kept.rows.open_start);
  store.commit(std::move(kept.rows.rows));
  notify(true);
  return kept.verdict;
}

// The files were truncated or replaced: reads the whole log again, in a new epoch.
void LogIndex::State::start_over() {
  store.start_epoch();
  follower.reset();
  pass_ended = false;
  // On a thread of its own, which can give way to other work and end with it.
  std::thread([this] { run_first_pass_yielding(); }).join();
}

// Takes in what changed in the files but a restart: the bytes appended, and a last message
// that may now be shown. Tells the listeners when the rows changed.
Growth LogIndex::State::take_change(LogFiles::Change change) {
  if (change == LogFiles::Change::grown) {
    follow();
    last_change = SteadyClock::now();
  }
  const Growth before = store.snapshot();
  update_tail();
  const Growth after = store.snapshot();
  if (change == LogFiles::Change::grown || !(before == after)) notify(true);
  return after;
}

// The rows past the settled ones: what the log's open end would give if it ended now.
void LogIndex::State::update_tail() {
  std::vector<MessageSpan> provisional;
  std::vector<DefaultChange> provisional_defaults;
  const std::uint64_t follower_cuts = follower->finish_copy([&](const Piece& piece) {
    if (std::optional<DescribedPiece> described = store.describe(piece)) {
      provisional.push_back(described->entry);
      if (described->sets_default) provisional_defaults.push_back({provisional.size(), *described->sets_default});
    }
  });
  const bool still = SteadyClock::now() - last_change >= options.still_time;
  has_cuts = cuts + follower_cuts > 0;
  store.set_tail(std::move(provisional), std::move(provisional_defaults), has_cuts.load(), still);
}

// Reads what was appended since the files were last looked at into the follower.
void LogIndex::State::follow() {
  const std::uint64_t size = files.size();
  const std::size_t read_block = std::max<std::size_t>(1, options.read_block);
  EntryBlocks closed;
  PieceScanner::OnPiece keep = [&](const Piece& piece) {
    if (std::optional<DescribedPiece> described = store.describe(piece)) closed.push(*described);
  };
  // The follower's own callback belongs to the first pass; hand its pieces over here instead.
  std::unique_ptr<PieceScanner> scanner = std::move(follower);
  scanner->set_on_piece(keep);
  std::uint64_t at = scanner->end();
  while (at < size && !cancel.load(std::memory_order_relaxed)) {
    const std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(read_block, size - at));
    std::string bytes = files.read(at, want);
    if (bytes.empty()) break;
    scanner->append(bytes);
    at += bytes.size();
    scanner->scan();
  }
  follower = std::move(scanner);
  store.set_bytes_indexed(at);
  store.set_bytes_total(size);
  store.commit(std::move(closed));
}

std::variant<std::shared_ptr<LogIndex>, OpenError> LogIndex::open(std::vector<std::string> files,
                                                                  LogIndexOptions options) {
  LogFiles opened;
  if (std::optional<LogFiles::Error> error = LogFiles::open(files, opened)) {
    return OpenError{error->file, error->reason};
  }
  auto state = std::make_unique<State>(std::move(opened));
  state->names = std::move(files);
  if (options.vocabulary != nullptr) state->vocabulary = options.vocabulary;
  state->options = std::move(options);
  state->store.set_bytes_total(state->files.size());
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
  const LogFiles::Change change = s.files.detect_change();
  s.files.close_replaced();
  if (change == LogFiles::Change::restarted) {
    s.start_over();
    return growth();
  }
  return s.take_change(change);
}

const std::vector<std::string>& LogIndex::files() const { return state_->names; }

bool LogIndex::streams() const { return state_->files.has_stream(); }

void LogIndex::set_vocabulary(const dictionary::Vocabulary& vocabulary) {
  std::lock_guard lock(state_->cache_mutex);
  state_->vocabulary = &vocabulary;
  state_->cache.clear();
  state_->kept_tail = {};
}

std::size_t LogIndex::size() const { return growth().rows; }

std::shared_ptr<const parser::FixMessage> LogIndex::message(std::size_t i) const {
  State& s = *state_;
  const std::uint64_t epoch = growth().epoch;
  dictionary::ApplVerCode default_appl_ver_id = dictionary::ApplVerCode::none;
  const MessageSpan entry = s.store.entry(i, nullptr, &default_appl_ver_id);
  const std::uint64_t size = entry.size;
  const bool settled = i < growth().settled_rows;
  const bool long_tail = !settled && size >= LONG_MESSAGE_BYTES;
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
    if (long_tail && s.kept_tail.holds(epoch, i, entry)) return s.kept_tail.record;
    vocabulary = s.vocabulary;
  }
  auto record = std::make_shared<const parser::FixMessage>(
      parser::parse_message(chunk_text(s.files.read(entry.start, size), entry.flags), *vocabulary, default_appl_ver_id));
  if (settled || long_tail) {
    std::lock_guard lock(s.cache_mutex);
    // A row parsed with a vocabulary replaced meanwhile is handed out but not kept.
    if (s.vocabulary != vocabulary) return record;
    if (long_tail) {
      s.kept_tail = {epoch, i, entry.start, size, record};
      return record;
    }
    if (s.cache.size() >= CACHED_ROWS) s.cache.erase(s.cache.begin());
    s.cache[i] = record;
  }
  return record;
}

bool LogIndex::message_at_hand(std::size_t i) const {
  State& s = *state_;
  const Growth now = growth();
  const MessageSpan entry = s.store.entry(i);
  if (entry.size < LONG_MESSAGE_BYTES) return true;
  std::lock_guard lock(s.cache_mutex);
  if (i < now.settled_rows) return s.cache_epoch == now.epoch && s.cache.count(i) != 0;
  return s.kept_tail.holds(now.epoch, i, entry);
}

std::string LogIndex::msg_type(std::size_t i) const {
  std::string type;
  msg_type_view(i, type);
  return type;
}

OrderIds LogIndex::order_ids(std::size_t i) const {
  std::uint64_t epoch = 0;
  const MessageSpan entry = state_->store.entry(i, &epoch);
  // The whole log read as one message is read as its record is.
  if (entry.flags & MessageSpan::WHOLE_LOG) return order_ids_of(*message(i));
  thread_local std::string chunk;
  const ChunkValues values = chunk_values(state_->chunk(epoch, entry, chunk));
  OrderIds ids{std::string(values.client_order_id), std::string(values.orig_client_order_id),
               std::string(values.order_id)};
  // A long text read before leaves no room of its size behind.
  if (chunk.capacity() > 2 * READ_AHEAD) std::string().swap(chunk);
  return ids;
}

std::string LogIndex::source(std::size_t i) const {
  const MessageSpan entry = state_->store.entry(i);
  return chunk_text(state_->files.read(entry.start, entry.size), entry.flags);
}

std::string_view LogIndex::msg_type_view(std::size_t i, std::string& scratch) const {
  thread_local TypeBlock block;
  const State& s = *state_;
  if (block.holds(s.id, s.store.epoch(), i) || s.store.copy_types(i, s.id, block)) {
    const auto& type = block.types[i - block.first];
    if (type.back() != TypeBlock::TYPE_UNKNOWN) {
      scratch.assign(type.data(), static_cast<std::size_t>(type.back()));
      return scratch;
    }
  }
  // A row not settled yet, or a type longer than its entry holds: from the entry, the message's
  // text, or (the whole log read as one message) the parsed record.
  std::uint64_t epoch = 0;
  const MessageSpan entry = s.store.entry(i, &epoch);
  if (const auto type = held_msg_type(entry)) {
    scratch.assign(*type);
  } else if (!(entry.flags & MessageSpan::WHOLE_LOG)) {
    // The type is a view of the chunk in `scratch`: it moves to the front.
    const std::string_view type = chunk_values(s.chunk(epoch, entry, scratch)).msg_type;
    const std::size_t offset = type.empty() ? 0 : static_cast<std::size_t>(type.data() - scratch.data());
    scratch.erase(0, offset);
    scratch.resize(type.size());
  } else {
    scratch = message(i)->msg_type;
  }
  return scratch;
}

std::string_view LogIndex::source_view(std::size_t i, std::string& scratch) const {
  std::uint64_t epoch = 0;
  const MessageSpan entry = state_->store.entry(i, &epoch);
  return state_->chunk(epoch, entry, scratch);
}

namespace {

// The log's bytes before a row's text that starts at `start`, up to `before` bytes of them, the
// "8=FIX" that should stand right before it left out; none when no "8=FIX" stands there. Read
// through the reading ahead: a reader going through rows in order reads the log a block at a time.
std::optional<std::string_view> text_before(const LogIndex::State& s, std::uint64_t epoch, std::uint64_t start,
                                            std::size_t before) {
  const std::size_t begin_size = parser::MESSAGE_BEGIN.size();
  if (start < begin_size) return std::nullopt;
  const std::uint64_t begin = start - begin_size;
  const std::uint64_t from = begin > before ? begin - before : 0;
  std::string_view text = s.read_ahead(epoch, from, start - from);
  if (!text.ends_with(parser::MESSAGE_BEGIN)) return std::nullopt;
  text.remove_suffix(begin_size);
  return text;
}

}  // namespace

std::string LogIndex::line_before(std::size_t i) const {
  std::uint64_t epoch = 0;
  const MessageSpan entry = state_->store.entry(i, &epoch);
  std::string_view text = text_before(*state_, epoch, entry.start, LONGEST_LINE_PREFIX).value_or("");
  const std::size_t line_break = text.find_last_of('\n');
  if (line_break != std::string_view::npos) text.remove_prefix(line_break + 1);
  return std::string(text);
}

bool LogIndex::row_follows_message_begin(std::size_t i) const {
  std::uint64_t epoch = 0;
  const MessageSpan entry = state_->store.entry(i, &epoch);
  return (entry.flags & MessageSpan::WHOLE_LOG) || text_before(*state_, epoch, entry.start, 0).has_value();
}

Growth LogIndex::growth() const { return state_->store.snapshot(); }

bool LogIndex::holds_a_message() const { return state_->has_cuts.load(); }

}  // namespace tagwright::logstore
