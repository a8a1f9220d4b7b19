#include "app/large_paste.h"

#include <chrono>
#include <cmath>
#include <cstdio>
#include <memory>
#include <utility>
#include <vector>

#include "app/release_memory.h"
#include "parser/parse_messages.h"
#include "ui/background.h"

namespace tagwright::app {

namespace {

using Clock = std::chrono::steady_clock;

// A parse shorter than this shows no progress: the result follows at once.
constexpr auto kQuietParse = std::chrono::milliseconds(200);

std::string megabytes(std::size_t bytes) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f MB", static_cast<double>(bytes) / 1e6);
  return text;
}

// 36231 -> "36,231".
std::string with_thousands(std::size_t number) {
  std::string digits = std::to_string(number);
  for (std::size_t at = digits.size(); at > 3; at -= 3) digits.insert(at - 3, ",");
  return digits;
}

}  // namespace

std::string pasted_notice(std::size_t bytes, std::size_t messages) {
  return "Pasted " + megabytes(bytes) + ", " + with_thousands(messages) + (messages == 1 ? " message" : " messages") +
         ": too large to edit, loaded directly.";
}

std::string loading_notice(std::size_t bytes, double fraction) {
  const int percent = static_cast<int>(std::floor(fraction * 100.0));
  return "Loading " + megabytes(bytes) + " \u2026 " + std::to_string(percent) + " %";
}

void load_pasted_log(const AppState& state, std::string text) {
  const std::uint64_t generation = begin_load(state);
  auto log = std::make_shared<const std::string>(std::move(text));
  ui::run_in_background([state, generation, log](ui::BackgroundJob& job) {
    const auto started = Clock::now();
    const std::size_t bytes = log->size();
    auto messages = std::make_shared<std::vector<parser::FixMessage>>(parser::parse_messages(
        *log, [&](std::size_t done) {
          if (Clock::now() - started >= kQuietParse) {
            const double fraction = static_cast<double>(done) / static_cast<double>(bytes);
            job.post([state, generation, bytes, fraction] {
              if (is_current_load(state, generation)) state.notice.set(loading_notice(bytes, fraction));
            });
          }
          return !job.cancelled();
        }));
    if (job.cancelled()) return;
    job.post([state, generation, bytes, messages] {
      if (!is_current_load(state, generation)) {
        // A later load came first; the stale list is freed off the UI thread too.
        release_messages(std::move(*messages));
        return;
      }
      const std::size_t count = messages->size();
      show_messages(state, std::move(*messages));
      state.notice.set(pasted_notice(bytes, count));
    });
  });
}

}  // namespace tagwright::app
