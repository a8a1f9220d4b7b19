/*
 * Re-names the shown log under a new vocabulary. With an open file, its index is told to re-name
 * its rows. Otherwise the shown messages' texts are joined and parsed again. The notice, the
 * loaded flag and the selection are read before show_messages and set back after it.
 */
#include "app/vocabulary_switch.h"

#include <optional>
#include <string>
#include <utility>

#include "parser/parse_messages.h"

namespace tagwright::app {
std::string shown_log(const logstore::LogRows& rows) {
  std::string log;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    log.append(rows.message(i)->fields.source());
    log.push_back('\n');
  }
  return log;
}

void set_vocabulary(const AppState& state, const dictionary::Vocabulary& vocabulary) {
  // Vocabularies are compared by address, so passing the current object again changes nothing.
  if (state.vocabulary.peek() == &vocabulary) return;
  state.vocabulary.set(&vocabulary);
  if (const std::shared_ptr<logstore::LogIndex>& index = state.open_index.peek()) {
    index->set_vocabulary(vocabulary);
    state.messages.notify();  // the rows read again render again
    return;
  }
  const logstore::LogRows& shown = state.messages.peek();
  // An empty list has nothing to parse again, so the state is left untouched.
  if (shown.size() == 0) return;
  const std::optional<std::size_t> selected = state.selected_index.peek();
  const Notice notice = state.notice.peek();
  const bool loaded = state.shows_loaded_log.peek();
  const std::string log = shown_log(shown);
  std::vector<parser::FixMessage> messages = parser::parse_messages(log, vocabulary);
  const std::size_t count = messages.size();
  show_messages(state, std::move(messages));
  if (!notice.empty()) state.notice.set(notice);
  if (loaded) state.shows_loaded_log.set(true);
  // A selection at or past the new message count is not set, for instance position 5 when only 3
  // messages parse.
  if (selected && *selected < count) state.selected_index.set(selected);
}

}  // namespace tagwright::app
