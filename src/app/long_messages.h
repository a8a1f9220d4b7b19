#pragma once

// Rows whose text is long (a value of hundreds of megabytes) are read and parsed on a background
// job's thread, so that the window answers while they are read. Until the job is done, the
// timeline shows such a row as being read and the detail panel says so; then the rows are told
// that they changed, and the row shows as any other. A short row is read at once, as always.

#include <cstddef>
#include <cstdint>
#include <memory>
#include <optional>
#include <set>
#include <utility>

#include "logstore/log_rows.h"
#include "parser/fix_message.h"

namespace tagwright::app {

struct AppState;

// What the window reads of long rows. UI thread only; the same value for the life of the window.
struct LongReads {
  // The rows being read now, by their source and position: each is read once at a time.
  std::set<std::pair<const logstore::RowSource*, std::size_t>> reading;
  // The long row read last, kept while it is selected or shown: a source keeps a few parsed rows
  // and may let this one go while it is still on screen.
  struct Kept {
    std::weak_ptr<const logstore::RowSource> source;
    std::size_t index = 0;
    std::uint64_t epoch = 0;
    std::shared_ptr<const parser::FixMessage> record;
  } kept;
};

// Row `index` (< rows.size()) when it can be had at once; else null, and a background read of it
// begins (unless one is under way), after which `state.messages` is told that it changed, so that
// whoever asked renders again and finds it.
std::shared_ptr<const parser::FixMessage> message_at_once(const AppState& state, const logstore::LogRows& rows,
                                                          std::size_t index);

// The selected message when it can be had at once (see message_at_once); `reading` says whether
// it is being read (a message is selected, not at hand yet).
std::shared_ptr<const parser::FixMessage> selected_message_at_once(const AppState& state, bool& reading);

}  // namespace tagwright::app
