#include "app/export_rows.h"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <functional>
#include <memory>
#include <optional>
#include <utility>

#include "app/notices.h"
#include "app/replacing_file.h"
#include "components/timeline/csv_table.h"
#include "components/timeline/skipped_types.h"
#include "format/json_line.h"
#include "ui/background.h"

namespace tagwright::app {

namespace {

using Clock = std::chrono::steady_clock;

// Rows parsed per step under the list's guard: a few milliseconds, so the UI thread never waits
// long to replace the list. They are written out after the step, outside the guard.
constexpr std::size_t READ_STEP = 1024;
// The text gathered before it is written to the file: memory stays bounded whatever the log's size.
constexpr std::size_t WRITE_SIZE = std::size_t{1} << 20;
// Progress is shown once an export has run this long, then at most this often: a small export
// shows only its result.
constexpr auto SHOW_EVERY = std::chrono::milliseconds(250);

// The rows the timeline shows, as they stand when the export begins: positions [0, count) of
// `rows`, or those listed in `only`, less the heartbeats when skipped.
struct ShownRows {
  logstore::LogRows rows;
  std::size_t count = 0;
  Positions only;
  bool skip_heartbeats = false;

  std::size_t candidates() const { return only ? only->size() : count; }
  std::size_t position(std::size_t k) const { return only ? (*only)[k] : k; }
};

// Writes the rows in the chosen format into the file.
class RowWriter {
 public:
  RowWriter(ReplacingFile& file, const ExportRequest& request)
      : file_(file), format_(request.format), csv_(request.tags, false) {
    if (format_ == ExportFormat::csv) csv_.append_header(out_);
  }

  bool add(std::size_t position, const parser::FixMessage& message) {
    if (format_ == ExportFormat::csv) {
      csv_.append_row(out_, position, message, nullptr);
    } else {
      // A message of hundreds of megabytes is written as it is formatted, never held whole.
      bool written = true;
      format::append_json_line(out_, message, WRITE_SIZE, [&](std::string&) { written = written && drain(); });
      if (!written) return false;
    }
    return out_.size() < WRITE_SIZE || drain();
  }
  bool finish() { return drain(); }

 private:
  bool drain() {
    const bool written = file_.write(out_);
    out_.clear();
    return written;
  }

  ReplacingFile& file_;
  ExportFormat format_;
  components::timeline::CsvTable csv_;
  std::string out_;
};

struct Outcome {
  enum Kind { written, stopped, failed } kind = written;
  std::size_t rows = 0;
  std::string reason;
};

// Reads the shown rows in steps and writes them; the file takes its name only at the end.
Outcome write_rows(const ShownRows& shown, const ExportRequest& request, ListGuard& guard, std::uint64_t list,
                   const std::atomic<bool>& stop, const ui::BackgroundJob& job,
                   const std::function<void(double)>& progress) {
  ReplacingFile file(request.path);
  if (!file.open()) return {Outcome::failed, 0, file.error()};
  RowWriter writer(file, request);
  const std::size_t candidates = shown.candidates();
  std::vector<std::pair<std::size_t, std::shared_ptr<const parser::FixMessage>>> step;
  std::string scratch;
  std::size_t next = 0;
  std::size_t rows = 0;
  const auto started = Clock::now();
  auto shown_at = started;
  while (next < candidates) {
    if (job.cancelled() || stop.load()) return {Outcome::stopped, 0, {}};
    step.clear();
    const bool read = guard.read_list(list, [&] {
      const std::size_t end = std::min(candidates, next + READ_STEP);
      const logstore::RowSource& source = shown.rows.source();
      for (; next < end; ++next) {
        const std::size_t position = shown.position(next);
        if (position >= shown.count) continue;
        if (shown.skip_heartbeats &&
            components::timeline::is_skipped_msg_type(source.msg_type_view(position, scratch))) {
          continue;
        }
        step.emplace_back(position, source.message(position));
      }
    });
    if (!read) return {Outcome::failed, 0, "the log shown was replaced"};
    for (const auto& [position, message] : step) {
      if (!writer.add(position, *message)) return {Outcome::failed, 0, file.error()};
    }
    rows += step.size();
    const auto now = Clock::now();
    if (now - started >= SHOW_EVERY && now - shown_at >= SHOW_EVERY) {
      shown_at = now;
      progress(static_cast<double>(next) / static_cast<double>(candidates));
    }
  }
  if (stop.load()) return {Outcome::stopped, 0, {}};
  if (!writer.finish() || !file.commit()) return {Outcome::failed, 0, file.error()};
  return {Outcome::written, rows, {}};
}

std::string file_name(std::string_view path) {
  const std::size_t slash = path.rfind('/');
  return std::string(slash == std::string_view::npos ? path : path.substr(slash + 1));
}

}  // namespace

std::vector<std::string> export_tags(std::string_view listed) {
  std::vector<std::string> tags;
  std::size_t at = 0;
  while (at < listed.size()) {
    const std::size_t end = std::min(listed.find_first_of(" ,\t", at), listed.size());
    const std::string_view word = listed.substr(at, end - at);
    const bool number = !word.empty() && word.size() <= 9 &&
                        std::all_of(word.begin(), word.end(), [](char c) { return c >= '0' && c <= '9'; });
    if (number) tags.emplace_back(word);
    at = end + 1;
  }
  return tags;
}

void export_shown_rows(const AppState& state, ExportRequest request) {
  stop_export(state);
  ShownRows shown{state.messages.peek(), 0, state.only_rows.peek(), state.skip_heartbeats.peek()};
  shown.count = shown.rows.size();
  std::shared_ptr<ListGuard> guard = state.list_guard.peek();
  const std::uint64_t list = guard->list();
  auto stop = std::make_shared<std::atomic<bool>>(false);
  state.stop_export.set(stop);
  ui::run_in_background([state, guard, list, stop, shown = std::move(shown),
                         request = std::move(request)](ui::BackgroundJob& job) {
    const auto progress = [&](double fraction) {
      job.post([state, stop, fraction] {
        if (state.stop_export.peek() == stop && !stop->load()) state.notice.set(Notice{exporting_notice(fraction)});
      });
    };
    const Outcome outcome = write_rows(shown, request, *guard, list, *stop, job, progress);
    job.post([state, stop, outcome, path = request.path] {
      if (state.stop_export.peek() != stop) return;  // another export began
      state.stop_export.set(nullptr);
      switch (outcome.kind) {
        case Outcome::written: state.notice.set(Notice{exported_notice(outcome.rows, path)}); break;
        case Outcome::stopped: state.notice.set(Notice{export_stopped_notice()}); break;
        case Outcome::failed: state.notice.set(Notice{export_failed_notice(path, outcome.reason), true}); break;
      }
    });
  });
}

void stop_export(const AppState& state) {
  if (const auto& stop = state.stop_export.peek()) stop->store(true);
}

std::string exporting_notice(double fraction) { return "Exporting " + percent(fraction) + " \u2026"; }

std::string exported_notice(std::size_t rows, std::string_view path) {
  return "Exported " + with_thousands(rows) + (rows == 1 ? " row" : " rows") + " to " + file_name(path) + ".";
}

std::string export_failed_notice(std::string_view path, std::string_view reason) {
  return "Cannot export to " + std::string(path) + ": " + std::string(reason) + ".";
}

std::string export_stopped_notice() { return "Export stopped: nothing was written."; }

}  // namespace tagwright::app
