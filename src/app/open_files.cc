#include "app/open_files.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstring>
#include <memory>
#include <thread>
#include <utility>
#include <variant>

#include "app/background_parse.h"
#include "app/find.h"
#include "app/log_lines_mode.h"
#include "app/notices.h"
#include "app/reading_offers.h"
#include "app/separator_reading.h"
#include "logstore/indexed_line_rows.h"
#include "logstore/line_rows.h"
#include "logstore/log_index.h"
#include "ui/background.h"

namespace tagwright::app {
namespace {

using logstore::Growth;
using logstore::LogIndex;

// The rows a notice counts of `growth`: those shown, which for a log read by lines leave out the
// text before its first message.
std::size_t counted_rows(const AppState& state, const Growth& growth) {
  const auto* lines = dynamic_cast<const logstore::IndexedLineRows*>(&state.messages.peek().source());
  return lines == nullptr ? growth.rows : growth.rows - std::min(growth.rows, lines->skipped());
}

// How often the window hears how far the first pass has come, once the first rows are there:
// seldom enough that the page, which lays out the longer list each time, keeps up.
constexpr auto TELL_EVERY = std::chrono::milliseconds(500);

double fraction_read(const Growth& growth) {
  return growth.bytes_total == 0 ? 1.0
                                 : static_cast<double>(growth.bytes_indexed) / static_cast<double>(growth.bytes_total);
}

// What the indexing job and the UI thread share about one open.
struct OpenLoad : std::enable_shared_from_this<OpenLoad> {
  AppState state;
  // The load this open is.
  std::uint64_t generation = 0;
  std::string name;
  std::shared_ptr<LogIndex> index;
  // Read by lines ("Read log lines" when the open began): each row with its line prefix.
  bool by_lines = false;
  std::shared_ptr<const logstore::IndexedLineRows> lines;  // then the rows shown
  std::uint64_t other_lines = 0;                           // and the lines skipped, once read
  bool shown = false;
  // Set on the UI thread once a later load replaced this one: the job then stops indexing.
  std::atomic<bool> replaced = false;
  // Set once the first pass has ended: the index's change callback then tells this load no more.
  std::atomic<bool> ended = false;
  // Raised by Escape (stop_reading_files): the job stops indexing and keeps what it has.
  std::shared_ptr<std::atomic<bool>> stop = std::make_shared<std::atomic<bool>>(false);
  // On the indexing thread: what the UI thread was last told, and when.
  Growth told;
  std::chrono::steady_clock::time_point told_at = std::chrono::steady_clock::now();

  // On the indexing thread, the index's change callback: a stop or a later load cancels the first
  // pass; its progress goes to the UI thread at once until the first rows are shown, then at most
  // every TELL_EVERY. Its end is told by the job, once the pass has ended.
  void changed(const ui::BackgroundJob& job, const Growth& growth) {
    if (job.cancelled() || replaced || *stop) index->cancel();
    if (!growth.indexing || growth == told) return;
    const auto now = std::chrono::steady_clock::now();
    if (told.rows >= 2 && now - told_at < TELL_EVERY) return;
    told = growth;
    told_at = now;
    job.post([load = shared_from_this(), growth] { load->grew(growth, false, false); });
  }

  bool current() {
    if (!is_current_load(state, generation)) replaced = true;
    return !replaced;
  }

  // On the UI thread: the index has come this far; `done` once its first pass has ended.
  // `holds_messages`: a log of one row or none is shown all the same (its one row is a message,
  // or it is a stream that may yet flow).
  void grew(const Growth& indexed, bool done, bool holds_messages) {
    if (!current()) return;
    // Read by lines, the text before the first message is no row: the counts told are the rows.
    Growth growth = indexed;
    if (lines != nullptr) growth.rows -= std::min(growth.rows, lines->skipped());
    if (!shown && (growth.rows >= 2 || (done && growth.rows <= 1 && holds_messages))) {
      show_loaded_messages(state, lines != nullptr ? logstore::LogRows(lines)
                                                   : logstore::LogRows(std::shared_ptr<const logstore::RowSource>(index)));
      state.open_file.set(name);
      state.open_index.set(index);
      state.shows_loaded_log.set(true);
      if (!done) state.stop_reading.set(stop);
      shown = true;
    } else if (shown) {
      // The same rows, more of them: the timeline renders again for the new count.
      state.messages.notify();
    }
    if (done && state.stop_reading.peek() == stop) state.stop_reading.set(nullptr);
    if (done && shown) review_reading_offers(state);
    if (done && *stop) {
      state.notice.set({stopped_notice(name, growth.bytes_total, fraction_read(growth), growth.rows)});
    } else if (done) {
      std::string opened = open_log_notice(state, growth.bytes_total, growth.rows);
      if (other_lines != 0) opened += " " + other_lines_notice(other_lines) + ".";
      state.notice.set(shown ? Notice{opened} : Notice{no_message_notice(name, growth.bytes_total), true});
    } else if (growth.bytes_total > 0) {
      state.notice.set({reading_notice(name, growth.bytes_total, fraction_read(growth))});
    }
  }
};

// What a follow job and the UI thread share about one refresh of the open file. The job holds
// the index, so a load that replaces it meanwhile frees nothing the job still reads.
struct FollowRun {
  AppState state;
  std::shared_ptr<LogIndex> index;
  // Where the index stood when the job started.
  Growth before;
  // Set on the UI thread once the index is no longer the open one: a restart stops reading.
  std::atomic<bool> replaced = false;
  // Raised by Escape (stop_reading_files) while a restart reads: it stops and keeps what it has.
  std::shared_ptr<std::atomic<bool>> stop = std::make_shared<std::atomic<bool>>(false);
  // UI thread: the restart was told; a row the user picks among the new ones then stays selected.
  bool restart_told = false;

  bool current() {
    if (state.open_index.peek() != index) replaced = true;
    return !replaced;
  }

  // On the UI thread: the log, truncated or replaced, is read again and has come this far. Every
  // row read before is gone: nothing stays selected; Escape stops the reading.
  void restarting(const Growth& growth) {
    if (!current()) return;
    if (!restart_told) {
      restart_told = true;
      state.selected_index.set(std::nullopt);
      // The find bar's matches were rows of the log read before.
      search_new_list(state);
      // A file being opened meanwhile keeps Escape for itself; it replaces this one soon.
      if (state.stop_reading.peek() == nullptr) state.stop_reading.set(stop);
    }
    state.messages.notify();
    state.notice.set({reading_notice(state.open_file.peek(), growth.bytes_total, fraction_read(growth))});
  }

  // On the UI thread: the refresh returned `after`. A change that came meanwhile is read now.
  void ended(const Growth& after) {
    FollowRefresh& running = *state.follow_refresh.peek();
    const bool again = running.index == index && running.again;
    if (running.index == index) running = {};
    if (state.stop_reading.peek() == stop) state.stop_reading.set(nullptr);
    if (!current()) return;
    const std::string& name = state.open_file.peek();
    if (after.epoch != before.epoch) {
      if (!restart_told) state.selected_index.set(std::nullopt);
      state.messages.notify();
      search_new_list(state);
      const std::size_t rows = counted_rows(state, after);
      state.notice.set({*stop ? stopped_notice(name, after.bytes_total, fraction_read(after), rows)
                              : restarted_notice(name, after.bytes_total, rows)});
    } else if (after.rows != before.rows || after.settled_rows != before.settled_rows ||
               after.tail_changes != before.tail_changes) {
      state.messages.notify();
      state.notice.set({open_log_notice(state, after.bytes_total, counted_rows(state, after))});
    }
    if (again) follow_open_file(state);
  }
};

}  // namespace

std::string shown_file_name(const std::vector<std::string>& paths) {
  if (paths.empty()) return {};
  const std::string& first = paths.front();
  const std::size_t slash = first.find_last_of('/');
  std::string name = slash == std::string::npos || slash + 1 == first.size() ? first : first.substr(slash + 1);
  if (paths.size() > 1) name += " + " + std::to_string(paths.size() - 1) + " more";
  return name;
}

std::string window_title(std::string_view open_file) {
  return open_file.empty() ? "Tagwright" : std::string(open_file) + " \u2014 Tagwright";
}

std::string open_log_notice(const AppState& state, std::size_t bytes, std::size_t rows) {
  const StandardInputFlow& input = state.standard_input.peek();
  const std::shared_ptr<LogIndex>& index = state.open_index.peek();
  if (!input.path.empty() && index != nullptr && index->files() == std::vector<std::string>{input.path}) {
    return input.ended ? standard_input_ended_notice(bytes, rows) : standard_input_notice(bytes, rows);
  }
  return opened_notice(state.open_file.peek(), bytes, rows);
}

void stop_reading_files(const AppState& state) {
  if (const auto& stop = state.stop_reading.peek()) *stop = true;
}

void follow_open_file(const AppState& state) {
  const std::shared_ptr<LogIndex>& index = state.open_index.peek();
  if (index == nullptr) return;
  FollowRefresh& running = *state.follow_refresh.peek();
  if (running.index == index) {
    running.again = true;
    return;
  }
  // A file is being read (this one the first time, or one that replaces it): nothing to follow yet.
  if (state.stop_reading.peek() != nullptr) return;
  running = {index, false};
  auto refresh = std::make_shared<FollowRun>();
  refresh->state = state;
  refresh->index = index;
  refresh->before = index->growth();
  ui::run_in_background([refresh](ui::BackgroundJob& job) {
    Growth told;
    auto told_at = std::chrono::steady_clock::now();
    const Growth after = refresh->index->refresh([&](const Growth& growth) {
      if (job.cancelled() || refresh->replaced || *refresh->stop) refresh->index->cancel();
      // Only a restart reads for long enough to tell how far it has come.
      if (growth.epoch == refresh->before.epoch || !growth.indexing) return;
      const auto now = std::chrono::steady_clock::now();
      if (told.epoch == growth.epoch && told.rows >= 2 && now - told_at < TELL_EVERY) return;
      told = growth;
      told_at = now;
      job.post([refresh, growth] { refresh->restarting(growth); });
    });
    job.post([refresh, after] { refresh->ended(after); });
  });
}

void open_log_files(const AppState& state, std::vector<std::string> paths, std::string name) {
  if (paths.empty()) return;
  auto load = std::make_shared<OpenLoad>();
  load->state = state;
  load->generation = begin_load(state);
  load->name = name.empty() ? shown_file_name(paths) : std::move(name);
  load->by_lines = reads_log_lines(state);
  state.stop_reading.set(load->stop);
  const dictionary::Vocabulary* vocabulary = state.vocabulary.peek();
  const bool detect_separators = state.preferences.peek().detect_separators;
  std::filesystem::path kept_index_folder = state.preferences.peek().kept_index_folder.value_or("");
  ui::run_in_background([load, paths = std::move(paths), vocabulary, detect_separators,
                         kept_index_folder = std::move(kept_index_folder)](ui::BackgroundJob& job) mutable {
    logstore::LogIndexOptions options;
    if (detect_separators) {
      if (auto copy = files_read_with_separator(paths)) {
        paths = {copy->string()};
        kept_index_folder.clear();  // a copy made for this open only is not worth keeping an index of
      }
    }
    options.kept_index_folder = std::move(kept_index_folder);
    options.vocabulary = vocabulary;
    // Indexing threads that would fill every core give way to the window and the web view, which
    // otherwise wait for a core to show the first rows; with cores to spare they need not, and a
    // busy machine's other work does not slow them down.
    options.yield_cpu = std::thread::hardware_concurrency() <= options.threads;
    // The index keeps its options: a weak link, or the load and its index would keep each other.
    // Refreshes of a followed file call it too, long after this load: follow_open_file tells those.
    options.on_change = [weak = std::weak_ptr<OpenLoad>(load), job](const Growth& growth) {
      const std::shared_ptr<OpenLoad> load = weak.lock();
      if (load != nullptr && !load->ended) load->changed(job, growth);
    };
    auto opened = LogIndex::open(paths, std::move(options));
    if (const auto* error = std::get_if<logstore::OpenError>(&opened)) {
      job.post([load, notice = Notice{unreadable_notice(error->file, error->reason), true}] {
        if (!load->current()) return;
        load->state.notice.set(notice);
        if (load->state.stop_reading.peek() == load->stop) load->state.stop_reading.set(nullptr);
      });
      return;
    }
    load->index = std::get<std::shared_ptr<LogIndex>>(std::move(opened));
    if (load->by_lines) load->lines = std::make_shared<const logstore::IndexedLineRows>(load->index);
    load->index->start();
    load->index->wait();
    if (load->lines != nullptr && !load->index->streams() && !*load->stop) {
      load->other_lines = logstore::count_other_lines(paths, *load->stop).value_or(0);
    }
    load->ended = true;
    if (job.cancelled() || load->replaced) return;
    const Growth growth = load->index->growth();
    const std::size_t rows = load->lines != nullptr ? load->lines->size() : growth.rows;
    // A stream (a FIFO) is shown however little has flowed yet: it is followed as it flows. It
    // is never opened a second time: what that read would take, the index would miss.
    const bool holds_messages = load->index->streams() || (rows == 1 && load->index->holds_a_message());
    std::string head = load->index->streams() ? std::string() : file_head(paths.front());
    job.post([load, growth, holds_messages, head = std::move(head), paths] {
      load->grew(growth, true, holds_messages);
      if (!load->current()) return;
      offer_log_lines(load->state, head, [state = load->state, paths] { open_log_files(state, paths); });
    });
  });
}

}  // namespace tagwright::app
