#pragma once

// Memory for the records of one parse_messages call.
//
// Every record of a long log needs a block for its field records and text; taken one
// by one from the allocator they come from fresh 4 KiB pages all over the heap. The
// arena hands them out from a few large regions instead, one after the other, each
// region advised for huge pages (see memory/huge_pages.h), and gives them all back at
// once, for the next parse to reuse (see memory/reusable_regions.h).
//
// Shared ownership: the arena lives as long as any ArenaRef to it, so that a record
// moved out of the parse's result keeps its text however long it is kept. Counting is
// atomic: records of one parse may end their lives on different threads. The thread that
// allocates takes the shares for its blocks from a stock counted thousands at a time, and
// gives back what is left of it when it is done.

#include <atomic>
#include <cstddef>
#include <utility>
#include <vector>

namespace tagwright::parser::detail {

class ArenaRef;

class RecordArena {
 public:
  // The first region is `expected_bytes` (at least a small minimum); later ones double.
  explicit RecordArena(std::size_t expected_bytes);
  RecordArena(const RecordArena&) = delete;
  RecordArena& operator=(const RecordArena&) = delete;
  ~RecordArena();

  // `bytes` of uninitialised memory aligned to ALIGNMENT, valid while the arena lives.
  static constexpr std::size_t ALIGNMENT = 8;
  std::byte* allocate(std::size_t bytes);
  // Keeps only the first `bytes` of `block`, the block allocate gave last, so that a
  // block asked for at its largest possible size can end at the size it took.
  void shrink_last(std::byte* block, std::size_t bytes);

  // A share of the arena for a block it gave, from the stock; on the allocating thread.
  ArenaRef share();
  // Gives back the shares of the stock not handed out. Whoever allocates calls it when it
  // has allocated its last block, while it still holds a share of its own.
  void return_stock() noexcept;

 private:
  friend class ArenaRef;

  struct Region {
    std::byte* data;
    std::size_t size;
  };
  void add_region(std::size_t at_least);

  std::vector<Region> regions_;
  std::byte* next_ = nullptr;
  std::byte* end_ = nullptr;
  std::size_t next_region_size_;
  std::atomic<std::size_t> references_{0};
  std::size_t stock_ = 0;  // shares counted in references_ and not handed out yet
};

// One share of an arena, or none. Copying takes another share; the last share to go
// frees the arena.
class ArenaRef {
 public:
  ArenaRef() = default;
  explicit ArenaRef(RecordArena* arena) noexcept : arena_(arena) { retain(); }
  ArenaRef(const ArenaRef& other) noexcept : ArenaRef(other.arena_) {}
  ArenaRef(ArenaRef&& other) noexcept : arena_(std::exchange(other.arena_, nullptr)) {}
  ArenaRef& operator=(ArenaRef other) noexcept {
    std::swap(arena_, other.arena_);
    return *this;
  }
  ~ArenaRef() { release(); }

  RecordArena* get() const { return arena_; }
  explicit operator bool() const { return arena_ != nullptr; }

 private:
  friend class RecordArena;
  struct Counted {};
  // Takes over a share already counted.
  ArenaRef(RecordArena* arena, Counted) noexcept : arena_(arena) {}

  void retain() noexcept {
    if (arena_) arena_->references_.fetch_add(1, std::memory_order_relaxed);
  }
  void release() noexcept {
    if (arena_ && arena_->references_.fetch_sub(1, std::memory_order_acq_rel) == 1) delete arena_;
  }

  RecordArena* arena_ = nullptr;
};

}  // namespace tagwright::parser::detail
