#include "app/separator_reading.h"

#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <mutex>
#include <system_error>
#include <utility>

#include "app/large_paste.h"
#include "app/notice_offers.h"
#include "app/open_files.h"
#include "app/preferences.h"
#include "app/vocabulary_switch.h"
#include "log_lines/separator.h"
#include "log_lines/separator_stream.h"

namespace tagwright::app {
namespace {

constexpr std::string_view PREFERENCE_KEY = "detect_separators";
// The first rows of the log shown that detection looks at, and the bytes of each: a separator
// shows in a message's first fields.
constexpr std::size_t ROWS_LOOKED_AT = 16;
constexpr std::size_t BYTES_A_ROW = 4096;
// How much of a file is read and written at a time while it is copied with SOH.
constexpr std::size_t COPY_PIECE = 1 << 20;

// The first rows' texts, a line each: a log read without its separator gives a row a message
// (rows are cut where "8=FIX" begins one), so these hold its first messages as written.
std::string first_rows_text(const logstore::LogRows& rows) {
  std::string text;
  std::string scratch;
  for (std::size_t i = 0; i < rows.size() && i < ROWS_LOOKED_AT; ++i) {
    text.append(rows.source().source_view(i, scratch).substr(0, BYTES_A_ROW));
    text.push_back('\n');
  }
  return text;
}

// The log shown read again from where it came from, now that the preference is on.
void read_shown_log_again(const AppState& state) {
  if (const std::shared_ptr<logstore::LogIndex>& index = state.open_index.peek()) {
    open_log_files(state, index->files());
  } else if (state.shows_loaded_log.peek()) {
    load_pasted_log(state, shown_log(state.messages.peek()));
  } else {
    process(state);
  }
}

void take_separator_offer(const AppState& state) {
  set_detect_separators(state, true);
  withdraw_offer(state, SEPARATOR_OFFER_KEY);
  read_shown_log_again(state);
}

// The temporary copy the open log is read from; removed when another replaces it or the program
// ends. The log index opens it by name again when it looks for changes, so it stays while shown.
class TemporaryCopy {
 public:
  ~TemporaryCopy() { remove(); }
  // Makes a new empty copy in the temporary directory, removing the one before; its descriptor,
  // or -1 with `path` empty.
  int make(std::filesystem::path& path) {
    const std::lock_guard<std::mutex> lock(mutex_);
    remove();
    std::error_code ec;
    std::string name = (std::filesystem::temp_directory_path(ec) / "tagwright-separated-XXXXXX").string();
    const int fd = mkstemp(name.data());
    if (fd < 0) return -1;
    path_ = name;
    path = path_;
    return fd;
  }

 private:
  void remove() {
    if (path_.empty()) return;
    std::error_code ignored;
    std::filesystem::remove(path_, ignored);
    path_.clear();
  }

  std::mutex mutex_;
  std::filesystem::path path_;
};

TemporaryCopy& temporary_copy() {
  static TemporaryCopy copy;
  return copy;
}

bool write_all(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    const ssize_t written = ::write(fd, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
  return true;
}

// The first bytes of a regular file, up to `size`; none for anything else (a stream would lose
// what is read here).
std::optional<std::string> file_start(const std::string& path, std::size_t size) {
  std::error_code ec;
  if (!std::filesystem::is_regular_file(path, ec)) return std::nullopt;
  std::ifstream in(path, std::ios::binary);
  if (!in) return std::nullopt;
  std::string bytes(size, '\0');
  in.read(bytes.data(), static_cast<std::streamsize>(size));
  bytes.resize(static_cast<std::size_t>(in.gcount()));
  return bytes;
}

}  // namespace

std::optional<std::string> foreign_separator(std::string_view text) {
  std::optional<std::string> separator = log_lines::detect_separator(text);
  if (!separator || log_lines::is_native_separator(*separator)) return std::nullopt;
  return separator;
}

std::string separator_offer_text(std::string_view separator) {
  return "Fields are separated by " + log_lines::shown_separator(separator) + ": read them that way";
}

std::optional<std::string> text_read_with_separator(std::string_view text) {
  const std::optional<std::string> separator = foreign_separator(text);
  if (!separator) return std::nullopt;
  return log_lines::with_soh(text, *separator);
}

std::optional<std::string> text_read_as_preferred(const AppState& state, std::string_view text) {
  if (!state.preferences.peek().detect_separators) return std::nullopt;
  return text_read_with_separator(text);
}

std::optional<std::filesystem::path> files_read_with_separator(const std::vector<std::string>& paths) {
  for (const std::string& path : paths) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) return std::nullopt;
  }
  const std::optional<std::string> start = file_start(paths.front(), log_lines::SeparatorStream::SAMPLE_SIZE);
  if (!start) return std::nullopt;
  const std::optional<std::string> separator = foreign_separator(*start);
  if (!separator) return std::nullopt;
  std::filesystem::path copy;
  const int fd = temporary_copy().make(copy);
  if (fd < 0) return std::nullopt;
  log_lines::SeparatorStream stream(*separator);
  std::string piece(COPY_PIECE, '\0');
  std::string out;
  bool written = true;
  for (const std::string& path : paths) {
    std::ifstream in(path, std::ios::binary);
    while (written && in) {
      in.read(piece.data(), static_cast<std::streamsize>(piece.size()));
      stream.add(std::string_view(piece).substr(0, static_cast<std::size_t>(in.gcount())), out);
      written = write_all(fd, out);
      out.clear();
    }
  }
  stream.finish(out);
  written = written && write_all(fd, out);
  ::close(fd);
  // A copy that could not be written whole is not read: the files are read as they are.
  if (!written) return std::nullopt;
  return copy;
}

void review_separator_offer(const AppState& state) {
  std::optional<std::string> separator;
  if (!state.preferences.peek().detect_separators) separator = foreign_separator(first_rows_text(state.messages.peek()));
  if (!separator) {
    withdraw_offer(state, SEPARATOR_OFFER_KEY);
    return;
  }
  make_offer(state, {std::string(SEPARATOR_OFFER_KEY), separator_offer_text(*separator),
                     [state] { take_separator_offer(state); }});
}

void set_detect_separators(const AppState& state, bool on) {
  if (state.preferences.peek().detect_separators == on) return;
  std::string error;
  if (const auto& file = state.preferences.peek().file) error = write_kept_flag(*file, PREFERENCE_KEY, on);
  if (!error.empty()) error = "The choice is used but could not be kept: " + error;
  state.preferences.update([&](PreferencesState& p) {
    p.detect_separators = on;
    p.error = std::move(error);
  });
}

bool kept_detect_separators(const std::filesystem::path& file) { return read_kept_flag(file, PREFERENCE_KEY); }

}  // namespace tagwright::app
