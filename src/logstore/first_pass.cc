#include "logstore/first_pass.h"

#include <pthread.h>
#include <sched.h>

#include <algorithm>
#include <condition_variable>
#include <mutex>
#include <optional>
#include <string>
#include <thread>
#include <utility>

#include "parser/log_cuts.h"

namespace tagwright::logstore {
namespace {

// How far after a planned split point a cut is looked for.
constexpr std::size_t SPLIT_SEARCH = 1 << 20;
// The first block a part reads; later ones double up to LogIndexOptions::read_block.
constexpr std::size_t FIRST_READ_BLOCK = 128 << 10;

}  // namespace

void yield_to_other_work(const LogIndexOptions& options) {
  if (!options.yield_cpu) return;
  const sched_param param{};
  ::pthread_setschedparam(::pthread_self(), SCHED_IDLE, &param);
}

FirstPass::FirstPass(const LogIndexOptions& options, const SharedLogFiles& files, EntryStore& store,
                     const std::atomic<bool>& cancel, std::function<void(bool force)> notify)
    : options_(options), files_(files), store_(store), cancel_(cancel), notify_(std::move(notify)) {}

FirstPass::Ended FirstPass::run(std::uint64_t size) {
  const std::vector<std::uint64_t> points = split_points(size);
  const std::size_t parts = points.size();
  std::vector<EntryBlocks> found(parts);
  std::vector<std::uint64_t> cuts_found(parts, 0);
  std::vector<std::thread> helpers;
  std::vector<bool> ended(parts, false);
  std::mutex ended_mutex;
  std::condition_variable part_ended;
  for (std::size_t k = 1; k < parts; ++k) {
    const std::uint64_t end = k + 1 < parts ? points[k + 1] : size;
    helpers.emplace_back([&, k, end] {
      yield_to_other_work(options_);
      index_part(points[k], end, true, k + 1 == parts, found[k], false, cuts_found[k]);
      std::lock_guard lock(ended_mutex);
      ended[k] = true;
      part_ended.notify_all();
    });
  }
  index_part(0, parts > 1 ? points[1] : size, false, parts == 1, found[0], true, cuts_found[0]);
  store_.commit(std::move(found[0]));
  for (std::size_t k = 1; k < parts; ++k) {
    // Its rows wait for the parts before it; meanwhile the reader still hears of the progress.
    while (true) {
      std::unique_lock lock(ended_mutex);
      if (part_ended.wait_for(lock, PROGRESS_INTERVAL, [&] { return bool(ended[k]); })) break;
      lock.unlock();
      notify_(false);
    }
    helpers[k - 1].join();
    // After a cancel a part may have stopped early: the parts after it would leave a gap.
    if (!cancel_.load()) store_.commit(std::move(found[k]));
  }
  Ended result{std::move(follower_), parts - 1};
  for (std::uint64_t c : cuts_found) result.cuts += c;
  return result;
}

// Where the log may be split for the threads: "8=FIX" that surely starts a message (no digit
// before it), a little after each equal share.
std::vector<std::uint64_t> FirstPass::split_points(std::uint64_t size) const {
  std::vector<std::uint64_t> points{0};
  const unsigned parts = std::max(1u, options_.threads);
  for (unsigned k = 1; k < parts; ++k) {
    const std::uint64_t planned = size / parts * k;
    const std::uint64_t least = options_.min_part_bytes;
    if (planned < points.back() + least || size - planned < least) continue;
    const std::string window = files_.read(planned, SPLIT_SEARCH);
    for (std::size_t at = window.find(parser::MESSAGE_BEGIN); at != std::string::npos;
         at = window.find(parser::MESSAGE_BEGIN, at + 1)) {
      if (at > 0 && !(window[at - 1] >= '0' && window[at - 1] <= '9')) {
        points.push_back(planned + at);
        break;
      }
    }
  }
  return points;
}

// Indexes the log's bytes [from, to): `from` is its start or a cut. Committed rows go to `out`
// (or, with `publish`, straight to the readers). The last part keeps its open piece in the
// follower instead of closing it.
void FirstPass::index_part(std::uint64_t from, std::uint64_t to, bool at_cut, bool last, EntryBlocks& out,
                           bool publish, std::uint64_t& cuts_found) {
  const std::size_t read_block = std::max<std::size_t>(1, options_.read_block);
  auto on_piece = [&](const Piece& piece) {
    if (std::optional<DescribedPiece> described = store_.describe(piece)) out.push(*described);
  };
  auto scanner = std::make_unique<PieceScanner>(from, at_cut, on_piece);
  std::uint64_t at = from;
  // Small blocks first, so that the first rows are readable at once; then larger ones.
  std::size_t block = std::min<std::size_t>(read_block, FIRST_READ_BLOCK);
  while (at < to && !cancel_.load(std::memory_order_relaxed)) {
    const std::size_t want = static_cast<std::size_t>(std::min<std::uint64_t>(block, to - at));
    block = std::min(block * 2, read_block);
    const std::size_t got = files_.read_into(at, want, scanner->reserve(want));
    scanner->commit(got);
    if (got == 0) break;
    at += got;
    store_.add_bytes_indexed(got);
    scanner->scan();
    if (publish && out.blocks.size() > 1) {
      const bool first_rows = store_.settled_rows() == 0;  // only this thread adds rows now
      store_.commit_full_blocks(out);
      notify_(first_rows);  // the first rows are told at once, later ones at most every interval
    }
  }
  if (cancel_.load()) return;  // the open piece is not known to end where the reading stopped
  if (last) {
    scanner->set_on_piece([](const Piece&) {});
    scanner->shrink();
    cuts_found += scanner->cuts();
    // Later bytes reach the follower, which hands its pieces over here.
    follower_ = std::move(scanner);
    return;
  }
  scanner->finish();
  cuts_found += scanner->cuts();
}

}  // namespace tagwright::logstore
