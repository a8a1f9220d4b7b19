#include "app/background_parse.h"

#include <chrono>
#include <cstdio>
#include <memory>
#include <utility>

#include "app/release_memory.h"
#include "parser/parse_messages.h"

namespace tagwright::app {
namespace {

using Clock = std::chrono::steady_clock;

// A parse shorter than this shows no progress: the result follows at once.
constexpr auto QUIET_PARSE = std::chrono::milliseconds(200);

}  // namespace

namespace {

// Tells the notice line of load `generation` how far a reading of `bytes` bytes has come, once it
// takes longer than a moment; false once the job was cancelled.
std::function<bool(std::size_t done)> progress_teller(ui::BackgroundJob& job, const AppState& state,
                                                      std::uint64_t generation, std::size_t bytes,
                                                      std::function<std::string(double fraction)> progress) {
  return [&job, state, generation, bytes, progress = std::move(progress), started = Clock::now()](std::size_t done) {
    if (Clock::now() - started >= QUIET_PARSE) {
      const double fraction = static_cast<double>(done) / static_cast<double>(bytes);
      job.post([state, generation, text = progress(fraction)] {
        if (is_current_load(state, generation)) state.notice.set({text});
      });
    }
    return !job.cancelled();
  };
}

}  // namespace

std::vector<parser::FixMessage> parse_with_progress(ui::BackgroundJob& job, const AppState& state,
                                                    std::uint64_t generation, std::string_view log,
                                                    const dictionary::Vocabulary& vocabulary,
                                                    std::function<std::string(double fraction)> progress) {
  std::vector<parser::FixMessage> messages = parser::parse_messages(
      log, vocabulary, progress_teller(job, state, generation, log.size(), std::move(progress)));
  if (job.cancelled()) return {};
  return messages;
}

logstore::LineRead read_lines_with_progress(ui::BackgroundJob& job, const AppState& state, std::uint64_t generation,
                                            std::string_view log, const dictionary::Vocabulary& vocabulary,
                                            std::function<std::string(double fraction)> progress) {
  logstore::LineRead read = logstore::read_log_lines(
      log, vocabulary, progress_teller(job, state, generation, log.size(), std::move(progress)));
  if (job.cancelled()) return {};
  return read;
}

void post_parsed(ui::BackgroundJob& job, const AppState& state, std::uint64_t generation,
                 std::vector<parser::FixMessage> messages, std::function<void(std::size_t count)> shown,
                 std::vector<std::string> line_prefixes) {
  // The rows are made here: making them reads every record once, too long for the UI thread.
  auto rows = std::make_shared<logstore::LogRows>(std::move(messages), std::move(line_prefixes));
  job.post([state, generation, rows, shown = std::move(shown)] {
    if (!is_current_load(state, generation)) {
      // A later load came first; the stale list is freed off the UI thread too.
      release_rows(std::move(*rows));
      return;
    }
    const std::size_t count = rows->size();
    show_loaded_messages(state, std::move(*rows));
    shown(count);
  });
}

}  // namespace tagwright::app
