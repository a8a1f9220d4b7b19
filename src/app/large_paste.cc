#include "app/large_paste.h"

#include <cmath>
#include <memory>
#include <utility>

#include "app/background_parse.h"
#include "app/notices.h"
#include "ui/background.h"

namespace tagwright::app {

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
                [state, bytes, log](std::size_t count) {
                  const Notice without_message = pasted_text_notice(*log, count);
                  state.notice.set(without_message.empty() ? Notice{pasted_notice(bytes, count)} : without_message);
                  state.shows_loaded_log.set(true);
                });
  });
}

}  // namespace tagwright::app
