#include "app/large_paste.h"

#include <cmath>
#include <memory>
#include <utility>

#include "app/background_parse.h"
#include "ui/background.h"

namespace tagwright::app {

std::string pasted_notice(std::size_t bytes, std::size_t messages) {
  return "Pasted " + data_size(bytes) + ", " + message_count(messages) + ": too large to edit, loaded directly.";
}

std::string loading_notice(std::size_t bytes, double fraction) {
  const int percent = static_cast<int>(std::floor(fraction * 100.0));
  return "Loading " + data_size(bytes) + " \u2026 " + std::to_string(percent) + " %";
}

void load_pasted_log(const AppState& state, std::string text) {
  const std::uint64_t generation = begin_load(state);
  auto log = std::make_shared<const std::string>(std::move(text));
  const dictionary::Vocabulary* vocabulary = state.vocabulary.peek();
  ui::run_in_background([state, generation, log, vocabulary](ui::BackgroundJob& job) {
    const std::size_t bytes = log->size();
    auto messages = parse_with_progress(job, state, generation, *log, *vocabulary,
                                        [bytes](double fraction) { return loading_notice(bytes, fraction); });
    if (job.cancelled()) return;
    post_parsed(job, state, generation, std::move(messages),
                [state, bytes](std::size_t count) {
                  state.notice.set({pasted_notice(bytes, count)});
                  state.shows_loaded_log.set(true);
                });
  });
}

}  // namespace tagwright::app
