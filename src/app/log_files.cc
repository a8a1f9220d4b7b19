#include "app/log_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cmath>
#include <cstring>
#include <memory>
#include <optional>
#include <utility>

#include "app/background_parse.h"
#include "ui/background.h"

namespace tagwright::app {
namespace {

// Read in pieces of this size, so progress can be told and a cancel heard between them.
constexpr std::size_t kReadPiece = 8 << 20;

std::string percent(double fraction) {
  return std::to_string(static_cast<int>(std::floor(fraction * 100.0))) + " %";
}

// Why a file could not be read, or nothing when it was appended to `log` whole.
using Failure = std::optional<std::string>;

// Appends the file at `path` to `log`, telling `progress` the bytes read so far. `total` grows by
// the file's size as it stands when opened.
Failure append_file(const std::string& path, std::string& log, std::size_t& total, ui::BackgroundJob& job,
                    const std::function<void(std::size_t read)>& progress) {
  const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return std::string(std::strerror(errno));
  struct stat status {};
  Failure failure;
  if (::fstat(fd, &status) != 0) {
    failure = std::strerror(errno);
  } else if (S_ISDIR(status.st_mode)) {
    failure = "it is a folder, not a file";
  } else {
    total += static_cast<std::size_t>(status.st_size);
    log.reserve(total);
    while (!job.cancelled()) {
      const std::size_t at = log.size();
      log.resize(at + kReadPiece);
      const ssize_t n = ::read(fd, log.data() + at, kReadPiece);
      log.resize(at + (n > 0 ? static_cast<std::size_t>(n) : 0));
      if (n == 0) break;
      if (n < 0) {
        if (errno == EINTR) continue;
        failure = std::strerror(errno);
        break;
      }
      progress(log.size());
    }
  }
  ::close(fd);
  return failure;
}

}  // namespace

std::string shown_file_name(const std::vector<std::string>& paths) {
  if (paths.empty()) return {};
  const std::string& first = paths.front();
  const std::size_t slash = first.find_last_of('/');
  std::string name = slash == std::string::npos || slash + 1 == first.size() ? first : first.substr(slash + 1);
  if (paths.size() > 1) name += " + " + std::to_string(paths.size() - 1) + " more";
  return name;
}

std::string opened_notice(std::string_view name, std::size_t bytes, std::size_t messages) {
  return "Opened " + std::string(name) + ": " + megabytes(bytes) + ", " + message_count(messages) + ".";
}

std::string reading_notice(std::string_view name, std::size_t bytes, double fraction) {
  return "Reading " + std::string(name) + ", " + megabytes(bytes) + " \u2026 " + percent(fraction);
}

std::string parsing_notice(std::string_view name, std::size_t bytes, double fraction) {
  return "Loading " + std::string(name) + ", " + megabytes(bytes) + " \u2026 " + percent(fraction);
}

std::string unreadable_notice(std::string_view path, std::string_view reason) {
  return "Cannot open " + std::string(path) + ": " + std::string(reason) + ".";
}

std::string no_message_notice(std::string_view name, std::size_t bytes) {
  return "No FIX message in " + std::string(name) + " (" + megabytes(bytes) + ").";
}

std::string window_title(std::string_view open_file) {
  return open_file.empty() ? "Tagwright" : std::string(open_file) + " \u2014 Tagwright";
}

void open_log_files(const AppState& state, std::vector<std::string> paths) {
  if (paths.empty()) return;
  const std::uint64_t generation = begin_load(state);
  ui::run_in_background([state, generation, paths = std::move(paths)](ui::BackgroundJob& job) {
    const std::string name = shown_file_name(paths);
    // Shows `text` on the notice line unless a later load came first.
    auto tell = [&job, state, generation](std::string text) {
      job.post([state, generation, text = std::move(text)] {
        if (is_current_load(state, generation)) state.notice.set(text);
      });
    };

    std::string log;
    std::size_t total = 0;
    double last_told = 0.0;
    for (const std::string& path : paths) {
      const Failure failure = append_file(path, log, total, job, [&](std::size_t read) {
        const double fraction = total == 0 ? 1.0 : static_cast<double>(read) / static_cast<double>(total);
        // A whole percent at a time: the notice changes only when what it says does.
        if (std::floor(fraction * 100.0) > std::floor(last_told * 100.0)) {
          last_told = fraction;
          tell(reading_notice(name, total, fraction));
        }
      });
      if (job.cancelled()) return;
      if (failure) {
        tell(unreadable_notice(path, *failure));
        return;
      }
    }

    const std::size_t bytes = log.size();
    // The parser makes a message of any text; a file that never begins one holds none.
    if (log.find("8=FIX") == std::string::npos) {
      tell(no_message_notice(name, bytes));
      return;
    }
    auto messages = parse_with_progress(job, state, generation, log,
                                        [&](double fraction) { return parsing_notice(name, bytes, fraction); });
    if (job.cancelled()) return;
    std::string().swap(log);
    post_parsed(job, state, generation, std::move(messages), [state, name, bytes](std::size_t count) {
      state.open_file.set(name);
      state.notice.set(opened_notice(name, bytes, count));
    });
  });
}

}  // namespace tagwright::app
