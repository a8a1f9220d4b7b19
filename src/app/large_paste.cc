#include "app/large_paste.h"

#include <cmath>
#include <memory>
#include <utility>

#include "app/background_parse.h"
#include "app/notices.h"
#include "app/reading_offers.h"
#include "app/separator_reading.h"
#include "ui/background.h"

namespace tagwright::app {

void load_pasted_log(const AppState& state, std::string text) {
  const std::uint64_t generation = begin_load(state);
  auto log = std::make_shared<const std::string>(std::move(text));
  const dictionary::Vocabulary* vocabulary = state.vocabulary.peek();
  const bool detect_separators = state.preferences.peek().detect_separators;
  ui::run_in_background([state, generation, log, vocabulary, detect_separators](ui::BackgroundJob& job) mutable {
    const std::size_t bytes = log->size();
    if (detect_separators) {
      if (std::optional<std::string> separated = text_read_with_separator(*log)) {
        log = std::make_shared<const std::string>(std::move(*separated));
      }
    }
    auto messages = parse_with_progress(job, state, generation, *log, *vocabulary,
                                        [bytes](double fraction) { return loading_notice(bytes, fraction); });
    if (job.cancelled()) return;
    post_parsed(job, state, generation, std::move(messages),
                [state, bytes, log](std::size_t count) {
                  const Notice without_message = pasted_text_notice(*log, count);
                  state.notice.set(without_message.empty() ? Notice{pasted_notice(bytes, count)} : without_message);
                  state.shows_loaded_log.set(true);
                  review_reading_offers(state);
                });
  });
}

}  // namespace tagwright::app
