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

std::vector<parser::FixMessage> parse_with_progress(ui::BackgroundJob& job, const AppState& state,
                                                    std::uint64_t generation, std::string_view log,
                                                    const dictionary::Vocabulary& vocabulary,
                                                    std::function<std::string(double fraction)> progress) {
  const auto started = Clock::now();
  const std::size_t bytes = log.size();
  std::vector<parser::FixMessage> messages = parser::parse_messages(log, vocabulary, [&](std::size_t done) {
    if (Clock::now() - started >= QUIET_PARSE) {
      const double fraction = static_cast<double>(done) / static_cast<double>(bytes);
      job.post([state, generation, text = progress(fraction)] {
        if (is_current_load(state, generation)) state.notice.set({text});
      });
    }
    return !job.cancelled();
  });
  if (job.cancelled()) return {};
  return messages;
}

void post_parsed(ui::BackgroundJob& job, const AppState& state, std::uint64_t generation,
                 std::vector<parser::FixMessage> messages, std::function<void(std::size_t count)> shown) {
  // The rows are made here: making them reads every record once, too long for the UI thread.
  auto rows = std::make_shared<logstore::LogRows>(std::move(messages));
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
