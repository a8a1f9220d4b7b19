#include "app/session_analysis.h"

#include <algorithm>
#include <chrono>
#include <utility>
#include <vector>

#include "app/find.h"
#include "log_lines/line_prefix.h"
#include "session/message_facts.h"
#include "session/message_kinds.h"
#include "session/sending_time.h"
#include "session/session_analyzer.h"
#include "ui/background.h"

namespace tagwright::app {

namespace {

using Clock = std::chrono::steady_clock;

// Messages read per step under the list's guard: a few milliseconds, so the UI thread never waits
// long to replace the list.
constexpr std::size_t READ_STEP = 4096;
// The figures so far are shown after the first step, then at most this often: each showing
// copies them and renders the view.
constexpr auto SHOW_EVERY = std::chrono::milliseconds(250);
// Buckets of the chart of messages over time.
constexpr std::size_t RATE_BUCKETS = 200;

void stop_reading(const AppState& state) {
  if (const auto& stop = state.session.peek().stop) stop->store(true);
}

// What one reading has gathered: the session rules' state and each row's time and kind.
struct Reading {
  session::SessionAnalyzer analyzer;
  std::vector<std::int64_t> times;
  std::vector<bool> session_level;

  // `line_prefix`: the row's when the log is read by lines, whose receive time then measures.
  void add(session::Row row, const parser::FixMessage& message, std::string_view line_prefix) {
    const session::MessageFacts facts = session::facts_of(message);
    analyzer.add(row, facts, log_lines::dated_received_ns(log_lines::read_line_prefix(line_prefix)));
    times.push_back(session::sending_time_ns(facts.sending_time).value_or(session::NO_TIME));
    session_level.push_back(session::is_admin_msg_type(facts.msg_type));
  }
};

void start_reading(const AppState& state) {
  stop_reading(state);
  ListGuard& guard = *state.list_guard.peek();
  const std::uint64_t list = guard.list();
  auto stop = std::make_shared<std::atomic<bool>>(false);
  logstore::LogRows rows = state.messages.peek();
  state.session.update([&](SessionViewState& view) {
    view.summary = nullptr;
    view.rate = nullptr;
    view.progress = 0.0;
    view.stop = stop;
    view.list = list;
    view.rows = 0;
  });
  std::shared_ptr<ListGuard> keep = state.list_guard.peek();
  ui::run_in_background([state, keep, list, stop, rows = std::move(rows)](ui::BackgroundJob& job) {
    Reading reading;
    session::Row next = 0;
    std::size_t count = rows.size();
    auto shown = Clock::now() - SHOW_EVERY;
    // Shows the figures of the rows read so far; the last time, complete.
    const auto show = [&](bool complete) {
      auto summary = std::make_shared<const session::SessionSummary>(
          complete ? reading.analyzer.finish() : reading.analyzer.summary_so_far());
      auto rate = std::make_shared<const session::MessageRate>(
          session::message_rate(reading.times, reading.session_level, RATE_BUCKETS));
      const double progress = complete || count == 0 ? 1.0 : static_cast<double>(next) / static_cast<double>(count);
      job.post([state, stop, summary, rate, progress, complete, read = next] {
        if (state.session.peek().stop != stop) return;  // stopped, or another reading began
        state.session.update([&](SessionViewState& view) {
          view.summary = summary;
          view.rate = rate;
          view.progress = progress;
          view.rows = read;
          if (complete) view.stop = nullptr;
        });
      });
    };
    while (true) {
      if (job.cancelled() || stop->load()) return;
      bool more = false;
      // A log still being indexed grows as it is read: it is read to the end it has reached.
      const bool read = keep->read_list(list, [&] {
        count = rows.size();
        const std::size_t end = std::min(count, static_cast<std::size_t>(next) + READ_STEP);
        for (; next < end; ++next) reading.add(next, *rows.message(next), rows.line_prefix(next));
        more = next < count;
      });
      if (!read) return;  // another list is shown
      if (!more) break;
      if (Clock::now() - shown >= SHOW_EVERY) {
        shown = Clock::now();
        show(false);
      }
    }
    show(true);
  });
}

}  // namespace

void open_session_view(const AppState& state) {
  const bool was_open = state.session_open.peek();
  state.session_open.set(true);
  state.session.update([](SessionViewState& view) { ++view.focus_request; });
  if (was_open) return;
  const SessionViewState& view = state.session.peek();
  const bool current = view.summary && view.stop == nullptr && view.list == state.list_guard.peek()->list() &&
                       view.rows == state.messages.peek().size();
  if (!current) start_reading(state);
}

void close_session_view(const AppState& state) {
  if (!state.session_open.peek()) return;
  stop_reading(state);
  state.session_open.set(false);
  // A reading stopped half way is not kept: the next opening reads the log again.
  state.session.update([](SessionViewState& view) {
    if (view.stop == nullptr) return;
    view.stop = nullptr;
    view.summary = nullptr;
    view.rate = nullptr;
  });
}

void analyse_new_list(const AppState& state) {
  if (state.session_open.peek()) start_reading(state);
}

void select_session_row(const AppState& state, session::Row row) {
  if (row >= state.messages.peek().size()) return;
  state.selected_index.set(static_cast<std::size_t>(row));
  state.reveal_selection.update([](std::uint64_t& request) { ++request; });
}

void show_order_of_row(const AppState& state, session::Row row) {
  const logstore::LogRows& rows = state.messages.peek();
  if (row >= rows.size()) return;
  const std::string id = rows.source().order_ids(static_cast<std::size_t>(row)).client_order_id;
  if (!id.empty()) show_order_life(state, id);
}

}  // namespace tagwright::app
