#include "app/find.h"

#include <algorithm>
#include <chrono>
#include <cmath>
#include <iterator>
#include <memory>
#include <utility>

#include "app/background_parse.h"
#include "app/notices.h"
#include "query/search.h"
#include "ui/background.h"

namespace tagwright::app {

namespace {

using Clock = std::chrono::steady_clock;

// Messages read per step under the list's guard: a step takes a few milliseconds, so the UI
// thread never waits long to replace the list.
constexpr std::size_t SEARCH_STEP = 16384;
// A search shorter than this shows no progress; after it, progress at most this often.
constexpr auto QUIET_SEARCH = std::chrono::milliseconds(200);
constexpr auto PROGRESS_EVERY = std::chrono::milliseconds(100);

bool is_blank(const std::string& text) {
  return std::all_of(text.begin(), text.end(), [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; });
}

// The timeline shows the matches alone while the bar is open with "Only matches" and a result.
void update_only_rows(const AppState& state) {
  const FindState& find = state.find.peek();
  Positions only = state.find_open.peek() && find.only_matches ? find.matches : nullptr;
  if (state.only_rows.peek() != only) state.only_rows.set(std::move(only));
}

void start_search(const AppState& state, query::Query query) {
  ListGuard& guard = *state.list_guard.peek();
  const std::uint64_t list = guard.list();
  const std::uint64_t search = guard.begin_search();
  // The job holds the rows it searches: they stay readable even after the list shown is replaced.
  logstore::LogRows rows = state.messages.peek();
  const std::size_t count = rows.size();
  std::shared_ptr<ListGuard> keep = state.list_guard.peek();
  // Vocabularies live for the whole program: the job may keep a reference.
  const dictionary::Vocabulary* vocabulary = state.vocabulary.peek();
  ui::run_in_background([state, keep, list, search, rows = std::move(rows), count, query = std::move(query),
                         vocabulary](ui::BackgroundJob& job) {
    query::Search run(query, count, *vocabulary);
    const auto started = Clock::now();
    auto reported = started;
    while (!run.done()) {
      if (job.cancelled()) return;
      const bool read = keep->read(list, search, [&] { run.advance(rows.source(), SEARCH_STEP); });
      if (!read) return;  // a newer search or another list: this result would show nothing
      const auto now = Clock::now();
      if (!run.done() && now - started >= QUIET_SEARCH && now - reported >= PROGRESS_EVERY) {
        reported = now;
        job.post([state, search, fraction = run.fraction()] {
          if (state.list_guard.peek()->is_search(search)) {
            state.find.update([&](FindState& find) { find.progress = fraction; });
          }
        });
      }
    }
    job.post([state, search, matches = std::make_shared<const std::vector<std::size_t>>(run.matches())] {
      if (!state.list_guard.peek()->is_search(search)) return;
      std::optional<bool> step;
      state.find.update([&](FindState& find) {
        find.matches = matches;
        find.progress.reset();
        find.searching = false;
        step = std::exchange(find.pending_step, std::nullopt);
      });
      update_only_rows(state);
      if (step) step_match(state, *step);
    });
  });
}

// Searches the list shown for the bar's query, dropping the result of any search before.
void search(const AppState& state) {
  const FindState& find = state.find.peek();
  if (is_blank(find.query)) {
    state.list_guard.peek()->begin_search();
    state.find.update([](FindState& f) {
      f.error.clear();
      f.matches = nullptr;
      f.progress.reset();
      f.searching = false;
      f.pending_step.reset();
    });
    update_only_rows(state);
    return;
  }
  query::ParsedQuery parsed = query::parse_query(find.query);
  if (!parsed.ok()) {
    state.find.update([&](FindState& f) { f.error = std::move(parsed.error); });
    return;
  }
  state.find.update([](FindState& f) {
    f.error.clear();
    f.searching = true;
  });
  start_search(state, std::move(*parsed.query));
}

}  // namespace

void open_find(const AppState& state) {
  const bool was_open = state.find_open.peek();
  state.find_open.set(true);
  state.find.update([](FindState& find) { ++find.focus_request; });
  if (!was_open) {
    if (!state.find.peek().matches) search(state);
    update_only_rows(state);
  }
}

void close_find(const AppState& state) {
  state.find_open.set(false);
  state.find.update([](FindState& find) { find.pending_step.reset(); });
  update_only_rows(state);
}

void set_find_query(const AppState& state, const std::string& text) {
  if (state.find.peek().query == text) return;
  // An Enter pressed for the query before is not taken among the new query's matches.
  state.find.update([&](FindState& find) {
    find.query = text;
    find.pending_step.reset();
  });
  search(state);
}

void step_match(const AppState& state, bool forward) {
  if (state.find.peek().searching) {
    // Typed, then Enter at once: the matches shown are a shorter query's.
    state.find.update([&](FindState& find) { find.pending_step = forward; });
    return;
  }
  const Positions& matches = state.find.peek().matches;
  if (!matches || matches->empty()) return;
  const std::vector<std::size_t>& all = *matches;
  const std::optional<std::size_t> selected = state.selected_index.peek();
  std::size_t target = 0;
  if (forward) {
    const auto next = selected ? std::upper_bound(all.begin(), all.end(), *selected) : all.begin();
    target = next == all.end() ? all.front() : *next;
  } else {
    const auto next = selected ? std::lower_bound(all.begin(), all.end(), *selected) : all.end();
    target = next == all.begin() ? all.back() : *std::prev(next);
  }
  state.selected_index.set(target);
  state.reveal_selection.update([](std::uint64_t& request) { ++request; });
}

void set_only_matches(const AppState& state, bool on) {
  state.find.update([&](FindState& find) { find.only_matches = on; });
  update_only_rows(state);
}

void show_order_life(const AppState& state, const std::string& client_order_id) {
  open_find(state);
  // The order's life alone: the rest of the log comes back when the bar closes.
  state.find.update([](FindState& find) { find.only_matches = true; });
  set_find_query(state, order_query(client_order_id));
  update_only_rows(state);
}

void search_new_list(const AppState& state) {
  const FindState& find = state.find.peek();
  if (find.matches || find.searching || find.pending_step) {
    // A search of the old list gives up: its result, and a step waiting for it, are no more.
    state.find.update([](FindState& f) {
      f.matches = nullptr;
      f.searching = false;
      f.pending_step.reset();
    });
  }
  update_only_rows(state);
  if (state.find_open.peek()) search(state);
}

std::string find_status(const FindState& find, std::optional<std::size_t> selected) {
  if (find.progress) {
    return "Searching \u2026 " + percent(*find.progress);
  }
  if (!find.matches) return {};
  const std::vector<std::size_t>& all = *find.matches;
  if (all.empty()) return "No matches";
  if (selected) {
    const auto at = std::lower_bound(all.begin(), all.end(), *selected);
    if (at != all.end() && *at == *selected) {
      return with_thousands(static_cast<std::size_t>(at - all.begin()) + 1) + " of " + with_thousands(all.size());
    }
  }
  return with_thousands(all.size()) + (all.size() == 1 ? " match" : " matches");
}

std::string order_query(const std::string& client_order_id) {
  const bool blank = std::any_of(client_order_id.begin(), client_order_id.end(),
                                 [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; });
  return blank ? "order:\"" + client_order_id + "\"" : "order:" + client_order_id;
}

}  // namespace tagwright::app
