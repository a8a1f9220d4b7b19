/*
 * Handles the "read log lines" preference: reading it, keeping it through the dictionary choice,
 * and re-reading the log shown when it changes. It also decides from a log's head whether to offer
 * turning the preference on. Taking the offer keeps the preference and calls the caller's re-read.
 */
#include "app/log_lines_mode.h"

#include <fstream>
#include <utility>

#include "app/notice_offers.h"
#include "app/open_files.h"
#include "format/skipped_lines.h"
#include "log_lines/line_prefix.h"
#include "logstore/line_rows.h"
#include "parser/log_cuts.h"

namespace tagwright::app {

namespace {

// The lines that holding "8=FIX" decide whether a log has prefixes.
constexpr std::size_t LINES_LOOKED_AT = 10;
// With fewer message lines than this, every one must be stamped; with more, at least this many and
// a strict majority.
constexpr std::size_t FEWEST_STAMPED = 3;

// Keeps the preference as Preferences keep a choice: a failure to write says so there.
void keep_read_log_lines(const AppState& state, bool on) {
  DictionaryChoice wanted = state.preferences.peek().choice;
  wanted.read_log_lines = on;
  keep_choice(state, std::move(wanted));
}

}  // namespace

bool reads_log_lines(const AppState& state) { return state.preferences.peek().choice.read_log_lines; }

void set_read_log_lines(const AppState& state, bool on) {
  // Returning on no change spares a settings write and a re-read of the log.
  if (reads_log_lines(state) == on) return;
  keep_read_log_lines(state, on);
  if (on) withdraw_offer(state, LOG_LINES_OFFER_KEY);
  // Open files are read again. Without them, the text input is processed again, but not while a
  // loaded log such as a large paste is shown instead of it.
  if (const std::shared_ptr<logstore::LogIndex>& index = state.open_index.peek()) {
    // A stream cannot be read a second time.
    if (!index->streams()) open_log_files(state, index->files());
  } else if (!state.input_text.peek().empty() && !state.shows_loaded_log.peek()) {
    process(state);
  }
}

bool plainly_has_line_prefixes(std::string_view head) {
  std::size_t with_message = 0;
  std::size_t stamped = 0;
  // Only lines holding a message count toward the ten. A last line without a newline runs to the
  // end of the head.
  for (std::size_t at = 0; at < head.size() && with_message < LINES_LOOKED_AT;) {
    std::size_t end = head.find('\n', at);
    if (end == std::string_view::npos) end = head.size();
    const std::string_view line = head.substr(at, end - at);
    at = end + 1;
    const std::size_t begin = line.find(parser::MESSAGE_BEGIN);
    if (begin == std::string_view::npos) continue;
    ++with_message;
    if (!log_lines::read_line_prefix(line.substr(0, begin)).received.empty()) ++stamped;
  }
  // Two message lines, both stamped, give true; two with one stamped, false; none, false. Ten with
  // six stamped: 12 > 10, true. Four with two stamped: 4 > 4 fails, false.
  if (with_message < FEWEST_STAMPED) return with_message > 0 && stamped == with_message;
  return stamped >= FEWEST_STAMPED && 2 * stamped > with_message;
}

void offer_log_lines(const AppState& state, std::string_view head, std::function<void()> read_again) {
  // Withdrawing in both cases removes an offer left by an earlier log.
  if (reads_log_lines(state) || !plainly_has_line_prefixes(head)) {
    withdraw_offer(state, LOG_LINES_OFFER_KEY);
    return;
  }
  make_offer(state, {std::string(LOG_LINES_OFFER_KEY), std::string(LOG_LINES_OFFER),
                     [state, read_again = std::move(read_again)] {
                       keep_read_log_lines(state, true);
                       withdraw_offer(state, LOG_LINES_OFFER_KEY);
                       if (read_again) read_again();
                     }});
}

std::string other_lines_notice(std::uint64_t lines) {
  if (lines == 0) return {};
  return format::other_lines_skipped(lines);
}

void show_log_lines(const AppState& state, std::string_view text) {
  logstore::LineRead read = logstore::read_log_lines(text, *state.vocabulary.peek());
  show_messages(state, logstore::LogRows(std::move(read.messages), std::move(read.prefixes)));
  if (read.other_lines != 0) state.notice.set({other_lines_notice(read.other_lines)});
}

std::string file_head(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  std::string head(OFFER_HEAD_BYTES, '\0');
  in.read(head.data(), static_cast<std::streamsize>(head.size()));
  // gcount keeps only the bytes actually read: fewer for a short file, none when the open fails.
  head.resize(static_cast<std::size_t>(in.gcount()));
  return head;
}

}  // namespace tagwright::app
