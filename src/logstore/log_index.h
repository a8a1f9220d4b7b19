#pragma once

// A log read from files: an index over their bytes, built on background threads,
// whose records are parsed only when read. See row_source.h for what a reader sees.
//
//   auto opened = LogIndex::open({"fix.log"}, {.on_change = [](const Growth& g) { ... }});
//   if (auto* error = std::get_if<OpenError>(&opened)) { ... error->file, error->reason ... }
//   std::shared_ptr<LogIndex> index = std::get<std::shared_ptr<LogIndex>>(opened);
//   index->start();      // indexing runs; rows become readable from the first ones on
//   index->refresh();    // later, off the UI thread, when the file changed (or on a timer)
//
// The index keeps, per message, where it lies and its MsgType when short, never the parsed records
// (order IDs are read from its text when asked); and, beside them, the rows from which each Logon's
// DefaultApplVerID (1137) is in force, so that a row parsed alone is named as in the whole log.

#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <variant>
#include <vector>

#include "dictionary/vocabulary.h"
#include "logstore/row_source.h"

namespace tagwright::logstore {

// Why a file could not be opened: its name as given and the reason ("No such file or directory",
// "Is a directory", "Permission denied").
struct OpenError {
  std::string file;
  std::string reason;
};

struct LogIndexOptions {
  // Called, on an indexing thread or in refresh(), whenever rows were added, a last row changed,
  // progress was made or indexing ended. Should return quickly (post to the UI thread).
  std::function<void(const Growth&)> on_change;
  // Threads that build the first index (1 or more), and the least share of the log worth one.
  unsigned threads = 2;
  std::uint64_t min_part_bytes = 8 << 20;
  // Bytes read at a time.
  std::size_t read_block = 4 << 20;
  // A last message still being written (no delimiter after its CheckSum yet) becomes a row once
  // the files have not changed for this long.
  std::chrono::milliseconds still_time{1000};
  // Runs the indexing threads only when no other work wants a core (SCHED_IDLE), so that a window
  // showing the first rows while the rest is indexed gets the cores first (indexing would
  // otherwise fill both). A machine with nothing else to do indexes as fast.
  bool yield_cpu = false;
  // Names the fields of the rows read; the built-in vocabulary when not given.
  const dictionary::Vocabulary* vocabulary = nullptr;
  // Where the index of a log read from one regular file is kept between runs (kept_index.h): read
  // back instead of the log when the log is as it was, written after a first pass that ended.
  // Empty: nothing is kept or read back.
  std::filesystem::path kept_index_folder;
};

class LogIndex final : public RowSource {
 public:
  // Opens the files, in order, as one log (a message may run from one file into the next). Nothing
  // is indexed yet. Fails on the first file that is missing, unreadable or a directory; a FIFO
  // is read as it flows (see LogFiles).
  static std::variant<std::shared_ptr<LogIndex>, OpenError> open(std::vector<std::string> files,
                                                                 LogIndexOptions options = {});
  ~LogIndex() override;  // cancels indexing and waits for it

  // Starts the first pass over the files on background threads; returns at once.
  void start();
  // Asks the first pass to stop soon; rows indexed so far stay readable.
  void cancel();
  // Waits until the first pass has ended (done or cancelled).
  void wait();

  // Follows the files: reads what was appended to the last one since, and reads the whole log again
  // from its start (a new epoch) when a file was truncated or replaced (its inode changed). Also
  // lets a last message that is still being written become a row once the files have been still
  // for still_time. Call when a file monitor reports a change, and on a timer (about every 250 ms)
  // while following. Does nothing while the first pass runs (or after it was cancelled), nor while
  // another refresh runs. The reading happens on the calling thread (a restart reads the whole log
  // again, with the threads of a first pass): call it off the UI thread. Tells on_change when the
  // rows changed, and `on_change` too when given (on the calling thread: a restart tells it how
  // far the reading has come, and cancel() from it stops the reading). Returns where the source
  // stands.
  Growth refresh(std::function<void(const Growth&)> on_change = {});

  // Whether an "8=FIX" starts a message anywhere in the log read so far: the parser makes a row of
  // any text, so a log of one row may hold none. Known once the first pass has ended (see wait()).
  bool holds_a_message() const;

  // The text on row i's line before its "8=FIX" (its last LONGEST_LINE_PREFIX bytes at most), or
  // empty when row i is no message (the text before the log's first "8=FIX"). Read from the log
  // when asked: the index keeps nothing for it.
  std::string line_before(std::size_t i) const;
  // Whether row i is a message: its text follows an "8=FIX" (only the first row may be the text
  // before the log's first message).
  bool row_follows_message_begin(std::size_t i) const;
  static constexpr std::size_t LONGEST_LINE_PREFIX = 512;

  // The files' names as given to open().
  const std::vector<std::string>& files() const;
  // Whether a file is a stream (a FIFO): read as it flows, however little has flowed yet.
  bool streams() const;

  // Names the rows read from now on by `vocabulary`, dropping the rows parsed so far. Any thread.
  void set_vocabulary(const dictionary::Vocabulary& vocabulary);

  std::size_t size() const override;
  std::shared_ptr<const parser::FixMessage> message(std::size_t i) const override;
  bool message_at_hand(std::size_t i) const override;
  std::string msg_type(std::size_t i) const override;
  OrderIds order_ids(std::size_t i) const override;
  std::string source(std::size_t i) const override;
  std::string_view msg_type_view(std::size_t i, std::string& scratch) const override;
  std::string_view source_view(std::size_t i, std::string& scratch) const override;
  Growth growth() const override;

  struct State;
  explicit LogIndex(std::unique_ptr<State> state);

 private:
  std::unique_ptr<State> state_;
};

}  // namespace tagwright::logstore
