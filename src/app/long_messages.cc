#include "app/long_messages.h"

#include <utility>

#include "app/app_state.h"
#include "ui/background.h"

namespace tagwright::app {
namespace {

// Whether `kept` holds row `index` of `rows` as it reads now: a row settled in the same epoch.
bool holds(const LongReads::Kept& kept, const logstore::LogRows& rows, std::size_t index) {
  if (kept.record == nullptr || kept.index != index || kept.source.lock().get() != &rows.source()) return false;
  const logstore::Growth growth = rows.source().growth();
  return kept.epoch == growth.epoch && index < growth.settled_rows;
}

}  // namespace

std::shared_ptr<const parser::FixMessage> message_at_once(const AppState& state, const logstore::LogRows& rows,
                                                          std::size_t index) {
  if (rows.message_at_hand(index)) return rows.message(index);
  LongReads& reads = *state.long_reads.peek();
  if (holds(reads.kept, rows, index)) return reads.kept.record;
  const auto key = std::make_pair(&rows.source(), index);
  // The job holds the rows: their source, named by its address in `reading`, lives until it ends.
  if (!reads.reading.insert(key).second) return nullptr;
  ui::run_in_background([state, rows, index, key](ui::BackgroundJob& job) {
    const std::uint64_t epoch = rows.source().growth().epoch;
    std::shared_ptr<const parser::FixMessage> record;
    try {
      record = rows.message(index);
    } catch (const std::out_of_range&) {
      // The log started again meanwhile and has no such row any more.
    }
    job.post([state, rows, index, key, epoch, record] {
      LongReads& reads = *state.long_reads.peek();
      reads.reading.erase(key);
      if (state.messages.peek() != rows) return;
      if (record != nullptr) reads.kept = {rows.handle(), index, epoch, record};
      state.messages.notify();
    });
  });
  return nullptr;
}

std::shared_ptr<const parser::FixMessage> selected_message_at_once(const AppState& state, bool& reading) {
  const logstore::LogRows& rows = state.messages.get();
  const std::optional<std::size_t> selected = state.selected_index.get();
  reading = false;
  if (!selected || *selected >= rows.size()) return nullptr;
  std::shared_ptr<const parser::FixMessage> message = message_at_once(state, rows, *selected);
  reading = message == nullptr;
  return message;
}

}  // namespace tagwright::app
