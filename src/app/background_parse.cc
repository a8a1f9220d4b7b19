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

std::string data_size(std::size_t bytes) {
  // Under a tenth of a megabyte "0.0 MB" would say nothing: kilobytes (or bytes) instead.
  if (bytes < 1'000) return std::to_string(bytes) + (bytes == 1 ? " byte" : " bytes");
  char text[32];
  if (bytes < 100'000) {
    std::snprintf(text, sizeof text, "%.0f KB", static_cast<double>(bytes) / 1e3);
  } else {
    std::snprintf(text, sizeof text, "%.1f MB", static_cast<double>(bytes) / 1e6);
  }
  return text;
}

std::string with_thousands(std::size_t number) {
  const std::string digits = std::to_string(number);
  std::string grouped;
  for (std::size_t i = 0; i < digits.size(); ++i) {
    if (i != 0 && (digits.size() - i) % 3 == 0) grouped.push_back(',');
    grouped.push_back(digits[i]);
  }
  return grouped;
}

std::string message_count(std::size_t messages) {
  return with_thousands(messages) + (messages == 1 ? " message" : " messages");
}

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
