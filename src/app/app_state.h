#pragma once

#include <atomic>
#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/find_state.h"
#include "app/follow_refresh.h"
#include "app/list_guard.h"
#include "app/long_messages.h"
#include "app/preferences.h"
#include "app/session_view_state.h"
#include "app/standard_input_flow.h"
#include "components/notice_line/notice_line.h"
#include "dictionary/vocabulary.h"
#include "logstore/log_index.h"
#include "logstore/log_rows.h"
#include "parser/fix_message.h"
#include "ui/signal.h"

namespace tagwright::app {

// What the notice line says.
using Notice = components::notice_line::Notice;
using NoticeOffer = components::notice_line::NoticeOffer;

// All of the application's state: the values the main view owns for the life of the window.
struct AppState {
  // The text input's content.
  ui::Signal<std::string> input_text;
  // The messages of the last Process or Sample data.
  ui::Signal<logstore::LogRows> messages;
  // A position in `messages` (whatever the timeline hides); none when nothing is selected.
  ui::Signal<std::optional<std::size_t>> selected_index;
  // The panels' checkboxes. No button changes them.
  ui::Signal<bool> skip_heartbeats;
  ui::Signal<bool> skip_common_fields;
  // The line under the text input that says what a large paste or an opened file did; empty: no
  // line.
  ui::Signal<Notice> notice;
  // What the notice line offers to do about the log shown (notice_offers.h); empty: no offer.
  ui::Signal<std::vector<NoticeOffer>> offers;
  // The name of the log file the panels show ("engine.log", "a.log + 2 more"); empty when they
  // show a paste, the sample or nothing. The window's title names it.
  ui::Signal<std::string> open_file;
  // True while the panels show a log that did not come from the text input: a large paste or
  // opened files. Process with an empty text input keeps such a log rather than show nothing.
  ui::Signal<bool> shows_loaded_log;
  // The index of the open file, which the window follows as it grows; null when no file is open.
  ui::Signal<std::shared_ptr<logstore::LogIndex>> open_index;
  // The refresh of the open file running off the UI thread, if any. The same value for the life of
  // the window.
  ui::Signal<std::shared_ptr<FollowRefresh>> follow_refresh;
  // Standard input as the log, while it is the open log: the file the index reads it by, and
  // whether it has ended (standard_input.h). Empty path: not reading standard input.
  ui::Signal<StandardInputFlow> standard_input;
  // Set while a file is being read; Escape raises the flag and the reading stops, keeping the rows
  // read so far. Null otherwise.
  ui::Signal<std::shared_ptr<std::atomic<bool>>> stop_reading;
  // The same for an export under way (export_rows.h): Escape stops it and nothing is written.
  ui::Signal<std::shared_ptr<std::atomic<bool>>> stop_export;
  // Counts the loads (Process, Clear, Sample data, a large paste): a background parse shows its
  // result only while no later load replaced it. Read with peek(): nothing renders from it.
  ui::Signal<std::uint64_t> load_generation;
  // The find bar: whether it is open (closed until Ctrl+F), and what it shows.
  ui::Signal<bool> find_open;
  ui::Signal<FindState> find;
  // The only messages the timeline shows ("Only matches"); null: every message.
  ui::Signal<Positions> only_rows;
  // Counts the requests to bring the selected row into view (a step to a match).
  ui::Signal<std::uint64_t> reveal_selection;
  // Keeps a search from reading a list being replaced. The same guard for the life of the window.
  ui::Signal<std::shared_ptr<ListGuard>> list_guard;
  // The long rows being read off the UI thread (long_messages.h). The same value for the life of
  // the window.
  ui::Signal<std::shared_ptr<LongReads>> long_reads;
  // Names the fields of every log parsed from now on (Process, Sample data, pastes, opened files
  // and their rows); the built-in vocabulary unless the command line chose another. Changed with
  // set_vocabulary (vocabulary_switch.h), never null.
  ui::Signal<const dictionary::Vocabulary*> vocabulary;
  // The preferences: whether they are open (closed until Ctrl+,), and the choice of dictionaries
  // behind `vocabulary`.
  ui::Signal<bool> preferences_open;
  ui::Signal<PreferencesState> preferences;
  // The session view: whether it is open (closed until Ctrl+I), and what it shows.
  ui::Signal<bool> session_open;
  ui::Signal<SessionViewState> session;

  friend bool operator==(const AppState&, const AppState&) = default;
};

// The state of the component rendering now: created empty on its first render, in the order of the
// members above, and the same values on every later render. `vocabulary` and `preferences` are the
// ones it starts with; an error in the starting preferences is said on the notice line too.
AppState use_app_state(const dictionary::Vocabulary& vocabulary = dictionary::built_in_vocabulary(),
                       const PreferencesState& preferences = {});

// "Process": parses the text input's content as it stands and shows the result, nothing selected.
// With the text input empty while the panels show a large paste or opened files, it keeps them
// and says so on the notice line; text without "8=FIX" is shown read as fields, and the notice
// line says it holds no FIX message.
void process(const AppState& state);

// Whether `text` holds an "8=FIX" anywhere. A log without one has no message, only its text read
// as fields, and the notice line says so.
bool holds_message_begin(std::string_view text);

// The notice after text was read as a log into `records` records: that it holds no FIX message
// when it gave records but has no "8=FIX"; else none (empty).
Notice pasted_text_notice(std::string_view text, std::size_t records);
// "Clear": empties the text input and both panels; the checkboxes keep their state.
void clear(const AppState& state);
// "Sample data": puts the sample session into the text input and shows it parsed, nothing selected.
void load_sample_data(const AppState& state);
// Typing: the text input's whole new content. Nothing is parsed while typing.
void set_input_text(const AppState& state, const std::string& text);

// Shows `messages` in the timeline with nothing selected, as a new load (begin_load); a load still
// parsing in the background will not replace them. The list they replace is freed, and the file
// they came from is closed. They count as the text input's (shows_loaded_log false) until the
// caller says otherwise.
void show_messages(const AppState& state, logstore::LogRows messages);
// The same for the result of the load begun last, which begin_load started already: a load that
// shows its rows once it has them (a large paste, an opened file) begins once, when it starts.
void show_loaded_messages(const AppState& state, logstore::LogRows messages);
// Starts a new load: the ones before it can no longer show anything. Its number.
std::uint64_t begin_load(const AppState& state);
// Whether load `generation` is still the last one started.
bool is_current_load(const AppState& state, std::uint64_t generation);

// The message at `selected_index`, shared with the list (never copied), or null when nothing is
// selected or the index lies at or beyond the end of the list.
std::shared_ptr<const parser::FixMessage> selected_message(const logstore::LogRows& messages,
                                                   std::optional<std::size_t> selected_index);

}  // namespace tagwright::app
