#pragma once

// The first pass of a LogIndex over its files. Not part of the layer's interface.

#include <atomic>
#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <vector>

#include "logstore/entry_store.h"
#include "logstore/log_index.h"
#include "logstore/piece_scanner.h"
#include "logstore/shared_log_files.h"

namespace tagwright::logstore {

// How often the first pass tells the reader where it stands.
inline constexpr auto PROGRESS_INTERVAL = std::chrono::milliseconds(50);

// Reads the log in parts, one thread each (LogIndexOptions::threads), each part cut into entries
// on its own; the rows of the first part become readable as they are found, those of each later
// part once the parts before it are in, so that rows are added in log order.
class FirstPass {
 public:
  // Where the pass ended: the scanner of the log's last part, its last piece still open (none when
  // cancelled), and the cuts found in the whole log.
  struct Ended {
    std::unique_ptr<PieceScanner> follower;
    std::uint64_t cuts = 0;
  };

  // Reads `files`, adds rows to `store` and tells `notify` of them (force: at once, else at most
  // every little while); stops soon once `cancel` is set.
  FirstPass(const LogIndexOptions& options, const SharedLogFiles& files, EntryStore& store,
            const std::atomic<bool>& cancel, std::function<void(bool force)> notify);

  // Indexes the log's bytes [0, size).
  Ended run(std::uint64_t size);

 private:
  std::vector<std::uint64_t> split_points(std::uint64_t size) const;
  void index_part(std::uint64_t from, std::uint64_t to, bool at_cut, bool last, EntryBlocks& out, bool publish,
                  std::uint64_t& cuts_found);

  const LogIndexOptions& options_;
  const SharedLogFiles& files_;
  EntryStore& store_;
  const std::atomic<bool>& cancel_;
  std::function<void(bool force)> notify_;
  std::unique_ptr<PieceScanner> follower_;
};

// When asked to (LogIndexOptions::yield_cpu): from now on this thread runs only when no other
// work wants the core. A lower nice value is not enough: at nice 10 a window showing the first
// rows of 1 GB still waited 300 ms for the web view's process to get a core.
void yield_to_other_work(const LogIndexOptions& options);

}  // namespace tagwright::logstore
