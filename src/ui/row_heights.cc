/*
 * Finds where windowed rows lie by keeping, for each block of rows, the sum and count of measured
 * heights beside list-wide totals. measure updates both levels, so offset_of and row_at sum whole
 * blocks and walk single rows only inside one block.
 */
#include "ui/row_heights.h"

#include <algorithm>

namespace tagwright::ui {

void RowHeights::reset(std::size_t count, double fallback) {
  count_ = count;
  fallback_ = fallback;
  measured_sum_ = 0.0;
  measured_ = 0;
  // Rounds up: 600 rows make 3 blocks, the last holding 88 rows.
  blocks_.assign((count + BLOCK - 1) / BLOCK, Block{});
  rows_.clear();
}

void RowHeights::measure(std::size_t row, double height) {
  // The negated comparison also rejects NaN heights.
  if (row >= count_ || !(height > 0.0)) return;
  Block& block = blocks_[row / BLOCK];
  const auto [it, added] = rows_.try_emplace(row, height);
  if (added) {
    ++measured_;
    ++block.measured;
  } else {
    // A row measured again swaps its old height out of both sums instead of being counted twice.
    measured_sum_ -= it->second;
    block.measured_sum -= it->second;
    it->second = height;
  }
  measured_sum_ += height;
  block.measured_sum += height;
}

double RowHeights::estimate() const {
  return measured_ > 0 ? measured_sum_ / static_cast<double>(measured_) : fallback_;
}

double RowHeights::height(std::size_t row) const {
  const auto it = rows_.find(row);
  return it != rows_.end() ? it->second : estimate();
}

std::size_t RowHeights::rows_in_block(std::size_t block) const {
  return std::min(BLOCK, count_ - block * BLOCK);
}

double RowHeights::block_height(const Block& block, std::size_t rows) const {
  // Unmeasured rows use the list-wide mean, so a block's height shifts whenever any row is
  // measured.
  return block.measured_sum + static_cast<double>(rows - block.measured) * estimate();
}

double RowHeights::offset_of(std::size_t row) const {
  row = std::min(row, count_);
  const std::size_t whole = row / BLOCK;
  double offset = 0.0;
  for (std::size_t b = 0; b < whole; ++b) offset += block_height(blocks_[b], BLOCK);
  for (std::size_t r = whole * BLOCK; r < row; ++r) offset += height(r);
  return offset;
}

std::size_t RowHeights::row_at(double offset) const {
  if (count_ == 0 || offset <= 0.0) return 0;
  double start = 0.0;
  std::size_t b = 0;
  for (; b < blocks_.size(); ++b) {
    const double h = block_height(blocks_[b], rows_in_block(b));
    if (start + h > offset) break;
    start += h;
  }
  // An offset at or past the total lands on the last row.
  if (b == blocks_.size()) return count_ - 1;
  for (std::size_t r = b * BLOCK; r < count_; ++r) {
    start += height(r);
    if (start > offset) return r;
  }
  return count_ - 1;
}

}  // namespace tagwright::ui
