/*
 * Carries the window's requests into App's state. Until attach() stores the state and links to the
 * runtime App renders in, open(), open_standard_input() and set_vocabulary() keep what they are
 * given, and open_pending() replays it later. After that, each request runs inside that runtime
 * with the attached state. The effects of render_desktop_link feed the window its title and the
 * files to watch, and show_title_for and watch_files_of remember what they last sent so that a
 * repeat is not sent again. The clipboard methods read the selected row straight from the state.
 */
#include "app/desktop.h"

#include <filesystem>
#include <utility>

#include "app/app.h"
#include "app/find.h"
#include "app/open_files.h"
#include "app/preferences.h"
#include "app/session_analysis.h"
#include "app/standard_input.h"
#include "app/vocabulary_switch.h"
#include "app/notices.h"
#include "format/fix_text.h"
#include "format/redacted_fix.h"

namespace tagwright::app {

// The link is taken to the runtime current at this call, so later GTK requests run where App
// renders.
void Desktop::attach(const AppState& state) {
  state_ = state;
  runtime_ = ui::link_to_this_runtime();
}

void Desktop::show_title_for(const std::string& open_file) {
  std::string title = window_title(open_file);
  // title_shown_ changes only after a send, so a title skipped because show_title was unset is
  // sent by a later call.
  if (title != title_shown_ && show_title) {
    show_title(title);
    title_shown_ = std::move(title);
  }
}

void Desktop::watch_files_of(const std::shared_ptr<logstore::LogIndex>& index) {
  // watched_ keeps only the address and owns nothing. A null index sends an empty list, which
  // stops the watch.
  if (index.get() != watched_ && watch_files) {
    watch_files(index != nullptr ? index->files() : std::vector<std::string>());
    watched_ = index.get();
  }
}

ui::Node render_desktop_link(const DesktopLinkProps& props) {
  Desktop* desktop = props.desktop;
  const std::string& open_file = props.state.open_file.get();
  // Runs after each frame in which the open file's name changed.
  ui::use_effect(open_file, [desktop, open_file] { desktop->show_title_for(open_file); });
  const std::shared_ptr<logstore::LogIndex>& index = props.state.open_index.get();
  // Keyed on the address alone: the hook must not keep a closed file's index alive.
  ui::use_effect(index.get(), [desktop, index] { desktop->watch_files_of(index); });
  return ui::nothing();
}

void Desktop::find() {
  if (state_) runtime_.run([state = *state_] { open_find(state); });
}

void Desktop::preferences() {
  if (state_) runtime_.run([state = *state_] { open_preferences(state); });
}

void Desktop::session_summary() {
  if (state_) runtime_.run([state = *state_] { open_session_view(state); });
}

void Desktop::export_rows() {
  if (!state_ || !choose_export_file) return;
  // Beside the first file of the log shown, named after it: engine.log gives engine.csv.
  std::string suggested = "rows.csv";
  if (const auto& index = state_->open_index.peek(); index != nullptr && !index->files().empty()) {
    const std::filesystem::path first(index->files().front());
    // For /var/log/engine.log, the parent /var/log joined with the stem engine gives
    // /var/log/engine.csv.
    suggested = (first.parent_path() / first.stem()).string() + ".csv";
  }
  // The dialog answers later, so state_ is checked again in the callback.
  choose_export_file(suggested, [this](ExportRequest request) {
    if (state_) runtime_.run([state = *state_, &request] { export_shown_rows(state, std::move(request)); });
  });
}

void Desktop::add_dictionary_files() {
  if (!state_ || !choose_dictionary_files) return;
  choose_dictionary_files([this](std::vector<std::string> paths) {
    if (state_) runtime_.run([state = *state_, &paths] { app::add_dictionary_files(state, paths); });
  });
}

void Desktop::set_vocabulary(const dictionary::Vocabulary& vocabulary) {
  if (!state_) {
    // Only the address is kept, and App reads it as the starting vocabulary.
    starting_vocabulary_ = &vocabulary;
    return;
  }
  runtime_.run([state = *state_, &vocabulary] { app::set_vocabulary(state, vocabulary); });
}

void Desktop::follow() {
  if (state_) runtime_.run([state = *state_] { follow_open_file(state); });
}

void Desktop::open(std::vector<std::string> paths) {
  if (!state_) {
    // Each call's paths stay one log and are opened in arrival order by open_pending().
    pending_.push_back(std::move(paths));
    return;
  }
  runtime_.run([state = *state_, &paths] { open_log_files(state, std::move(paths)); });
}

void Desktop::open_standard_input(int fd) {
  if (!state_) {
    // A second call before attach replaces the kept descriptor.
    standard_input_pending_ = fd;
    return;
  }
  runtime_.run([state = *state_, fd] { read_standard_input(state, fd); });
}

void Desktop::open_pending() {
  if (!state_) return;
  // Files open before standard input. Both are emptied by exchange before use, so a repeated call
  // opens nothing twice.
  runtime_.run([this] {
    for (auto& paths : std::exchange(pending_, {})) open_log_files(*state_, std::move(paths));
    if (const auto fd = std::exchange(standard_input_pending_, std::nullopt)) read_standard_input(*state_, *fd);
  });
}

std::optional<std::string> Desktop::selected_message_as_fix() const {
  if (!state_) return std::nullopt;
  const auto message = selected_message(state_->messages.peek(), state_->selected_index.peek());
  if (!message) return std::nullopt;
  return format::fix_text(*message);
}

std::optional<std::string> Desktop::copy_redacted_fix() {
  std::optional<std::string> text = selected_message_as_fix();
  if (!text) return std::nullopt;
  // Here state_ is set, because a text was found. The separator is the SOH that
  // selected_message_as_fix puts after each field.
  format::RedactedFix redacted = format::redacted_fix(*text, "\x01", state_->preferences.peek().redaction.tags);
  // Only the count of hidden values goes into the runtime, which sets the notice line there.
  runtime_.run([state = *state_, hidden = redacted.hidden] { state.notice.set({redacted_copy_notice(hidden)}); });
  return std::move(redacted.text);
}

bool Desktop::has_selected_message() const {
  // Whether a row is selected, without reading it: a long one takes seconds to read.
  if (!state_) return false;
  const std::optional<std::size_t> selected = state_->selected_index.peek();
  // An index at or past the end of the current list counts as no selection.
  return selected && *selected < state_->messages.peek().size();
}

ui::RootComponent app_on_desktop(std::shared_ptr<Desktop> desktop) {
  // The lambda's shared_ptr keeps the Desktop alive for as long as the root component; rendering
  // gets the raw pointer.
  return ui::RootComponent(App.name, [desktop] { return render_app_on_desktop(desktop.get()); });
}

}  // namespace tagwright::app
