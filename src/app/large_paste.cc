/*
 * Loads a pasted text as a log in a background job. It either reads the text by lines, keeping the
 * line prefixes, or parses it whole after an optional separator rewrite. It then posts the
 * messages with a callback that sets the notice, offers line reading and reviews the other offers.
 * The generation taken on the UI thread ties the job and its posts to this load.
 */
#include "app/large_paste.h"

#include <cmath>
#include <memory>
#include <utility>

#include "app/background_parse.h"
#include "app/log_lines_mode.h"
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
  // Both the preference and a message begin in the text are needed; otherwise the whole-text parse
  // runs even with the preference on.
  const bool by_lines = reads_log_lines(state) && holds_message_begin(*log);
  ui::run_in_background([state, generation, log, vocabulary, detect_separators, by_lines](ui::BackgroundJob& job) mutable {
    const std::size_t bytes = log->size();
    const auto loading = [bytes](double fraction) { return loading_notice(bytes, fraction); };
    logstore::LineRead read;
    if (by_lines) {
      read = read_lines_with_progress(job, state, generation, *log, *vocabulary, loading);
    } else {
      if (detect_separators) {
        // Replacing `log` here means the notice, the offer's head and its re-read below all see
        // the rewritten text, not the paste.
        if (std::optional<std::string> separated = text_read_with_separator(*log)) {
          log = std::make_shared<const std::string>(std::move(*separated));
        }
      }
      read.messages = parse_with_progress(job, state, generation, *log, *vocabulary, loading);
    }
    if (job.cancelled()) return;
    post_parsed(
        job, state, generation, std::move(read.messages),
        [state, bytes, log, other_lines = read.other_lines](std::size_t count) {
          const Notice without_message = pasted_text_notice(*log, count);
          std::string pasted = pasted_notice(bytes, count);
          if (other_lines != 0) pasted += " " + other_lines_notice(other_lines) + ".";
          state.notice.set(without_message.empty() ? Notice{pasted} : without_message);
          state.shows_loaded_log.set(true);
          offer_log_lines(state, std::string_view(*log).substr(0, OFFER_HEAD_BYTES),
                          [state, log] { load_pasted_log(state, *log); });
          review_reading_offers(state);
        },
        std::move(read.prefixes));
  });
}

}  // namespace tagwright::app
