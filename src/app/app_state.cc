/*
 * Sets up the window's signals and carries out the toolbar actions and loads. use_app_state
 * creates every signal; process, clear and load_sample_data parse text and hand the rows to
 * show_messages. show_messages first begins a load, raising the generation so that a background
 * parse holding an older number shows nothing. It then swaps the new list in with
 * show_loaded_messages: any search on the old list is stopped, the notice, open file and selection
 * are cleared, the old rows are freed, and search and session analysis run on the new list.
 */
#include "app/app_state.h"

#include <utility>

#include "app/find.h"
#include "app/log_lines_mode.h"
#include "app/notice_offers.h"
#include "app/notices.h"
#include "app/reading_offers.h"
#include "app/separator_reading.h"
#include "app/release_memory.h"
#include "app/session_analysis.h"
#include "app/sample_messages.h"
#include "parser/log_cuts.h"
#include "parser/parse_messages.h"

namespace tagwright::app {

AppState use_app_state(const dictionary::Vocabulary& vocabulary, const PreferencesState& preferences) {
  AppState state;
  state.input_text = ui::use_signal(std::string());
  state.messages = ui::use_signal(logstore::LogRows());
  state.selected_index = ui::use_signal(std::optional<std::size_t>());
  state.skip_heartbeats = ui::use_signal(false);
  state.skip_common_fields = ui::use_signal(false);
  // A kept choice of dictionaries that failed is told in Preferences, and at start here too: the
  // names shown are not those chosen, and nothing else would say so until Preferences are opened.
  state.notice = ui::use_signal(preferences.error.empty()
                                    ? Notice()
                                    : Notice{kept_dictionaries_notice(preferences.error), true});
  state.offers = ui::use_signal(std::vector<NoticeOffer>());
  state.open_file = ui::use_signal(std::string());
  state.shows_loaded_log = ui::use_signal(false);
  state.open_index = ui::use_signal(std::shared_ptr<logstore::LogIndex>());
  state.follow_refresh = ui::use_signal(std::make_shared<FollowRefresh>());
  state.standard_input = ui::use_signal(StandardInputFlow{});
  state.stop_reading = ui::use_signal(std::shared_ptr<std::atomic<bool>>());
  state.stop_export = ui::use_signal(std::shared_ptr<std::atomic<bool>>());
  state.load_generation = ui::use_signal(std::uint64_t{0});
  state.find_open = ui::use_signal(false);
  state.find = ui::use_signal(FindState{});
  state.only_rows = ui::use_signal(Positions());
  state.reveal_selection = ui::use_signal(std::uint64_t{0});
  state.list_guard = ui::use_signal(std::make_shared<ListGuard>());
  state.long_reads = ui::use_signal(std::make_shared<LongReads>());
  state.vocabulary = ui::use_signal(&vocabulary);
  state.preferences_open = ui::use_signal(false);
  state.preferences = ui::use_signal(preferences);
  state.session_open = ui::use_signal(false);
  state.session = ui::use_signal(SessionViewState{});
  return state;
}

void process(const AppState& state) {
  // An empty input while a large paste or opened files are shown keeps that log and only sets the
  // notice; without this check Process would replace it with an empty list.
  if (state.input_text.peek().empty() && state.shows_loaded_log.peek()) {
    state.notice.set({kept_log_notice(state.open_file.peek())});
    return;
  }
  const std::string& text = state.input_text.peek();
  // Passes process itself as the callback, so the offer can run this whole action again.
  offer_log_lines(state, text, [state] { process(state); });
  // When log lines are being read and the text holds "8=FIX", the lines view takes over and the
  // plain parse below is skipped.
  if (reads_log_lines(state) && holds_message_begin(text)) {
    show_log_lines(state, text);
    review_reading_offers(state);
    return;
  }
  // A preferred separator, if one applies, rewrites the text before parsing; otherwise the text is
  // parsed as typed.
  const std::optional<std::string> separated = text_read_as_preferred(state, text);
  std::vector<parser::FixMessage> messages = parser::parse_messages(separated ? *separated : text, *state.vocabulary.peek());
  // Judged on the typed text, not the rewritten one, so the "8=FIX" test sees what the user
  // pasted.
  const Notice notice = pasted_text_notice(text, messages.size());
  show_messages(state, std::move(messages));
  // Set after show_messages because show_loaded_messages clears the notice; set before it, the
  // notice would be wiped at once.
  if (!notice.empty()) state.notice.set(notice);
  review_reading_offers(state);
}

bool holds_message_begin(std::string_view text) { return text.find(parser::MESSAGE_BEGIN) != std::string_view::npos; }

Notice pasted_text_notice(std::string_view text, std::size_t records) {
  // Example: text giving 3 records with no "8=FIX" gets the warning; 0 records, or any "8=FIX",
  // gets an empty notice.
  if (records == 0 || holds_message_begin(text)) return {};
  return {no_message_notice("the pasted text", text.size()), true};
}

void clear(const AppState& state) {
  state.input_text.set(std::string());
  withdraw_offer(state, LOG_LINES_OFFER_KEY);
  show_messages(state, {});
}

void load_sample_data(const AppState& state) {
  std::string text = sample_text();
  // Parsed before the text is moved into the signal, since the move leaves `text` unusable.
  std::vector<parser::FixMessage> messages = parser::parse_messages(text, *state.vocabulary.peek());
  offer_log_lines(state, text, {});
  state.input_text.set(std::move(text));
  show_messages(state, std::move(messages));
}

void set_input_text(const AppState& state, const std::string& text) {
  // Assigned over the old text, whose memory is already in use, rather than a fresh copy: a
  // keystroke in a megabyte of text then costs no new pages.
  state.input_text.update([&](std::string& value) { value.assign(text); });
}

void show_messages(const AppState& state, logstore::LogRows messages) {
  begin_load(state);
  show_loaded_messages(state, std::move(messages));
}

void show_loaded_messages(const AppState& state, logstore::LogRows messages) {
  // Each value is set only when it is not already cleared, so a signal that already holds its
  // empty value is not set again.
  if (!state.notice.peek().empty()) state.notice.set({});
  if (!state.open_file.peek().empty()) state.open_file.set(std::string());
  if (state.shows_loaded_log.peek()) state.shows_loaded_log.set(false);
  if (state.open_index.peek() != nullptr) state.open_index.set(nullptr);
  logstore::LogRows old;
  // A search reading the old list stops first.
  state.list_guard.peek()->replace_list();
  // The shown list is swapped in place and the old one kept aside, to be freed only after the
  // selection no longer points into it.
  state.messages.update([&](logstore::LogRows& shown) {
    old = std::move(shown);
    shown = std::move(messages);
  });
  // Any index would refer to the old list, so nothing stays selected.
  state.selected_index.set(std::nullopt);
  release_rows(std::move(old));
  search_new_list(state);
  analyse_new_list(state);
}

std::uint64_t begin_load(const AppState& state) {
  // Raising the number first makes every load started earlier fail is_current_load from now on.
  state.load_generation.update([](std::uint64_t& generation) { ++generation; });
  withdraw_reading_offers(state);
  // Dropping the flag ends Escape's hold on a reading that this load replaces.
  if (state.stop_reading.peek() != nullptr) state.stop_reading.set(nullptr);
  return state.load_generation.peek();
}

bool is_current_load(const AppState& state, std::uint64_t generation) {
  return state.load_generation.peek() == generation;
}

std::shared_ptr<const parser::FixMessage> selected_message(const logstore::LogRows& messages,
                                                          std::optional<std::size_t> selected_index) {
  // Example: index 5 in a list of 5 rows returns null instead of reading past the end.
  if (!selected_index || *selected_index >= messages.size()) return nullptr;
  return messages.message(*selected_index);
}

}  // namespace tagwright::app
