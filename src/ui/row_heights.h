#pragma once

// The heights of a windowed list's rows: measured where the page has shown a row, estimated
// (the mean of what was measured) everywhere else. Positions are sums of these heights, so the
// scroll height follows what the page really draws as the user moves through the list, without
// keeping a number per row of a list of millions.

#include <cstddef>
#include <cstdint>
#include <unordered_map>
#include <vector>

namespace tagwright::ui {

class RowHeights {
 public:
  // A list of `count` rows, nothing measured; `fallback` stands for every row until one is.
  void reset(std::size_t count, double fallback);

  std::size_t count() const { return count_; }
  // Records the measured height of row `row` (ignored past the end or when not positive).
  void measure(std::size_t row, double height);
  // Row `row`'s height: measured, else the mean of the measured rows, else the fallback.
  double height(std::size_t row) const;
  // The mean height of the rows not measured yet.
  double estimate() const;
  // Where row `row` starts: the sum of the heights of the rows before it (row == count: the total).
  double offset_of(std::size_t row) const;
  double total() const { return offset_of(count_); }
  // The row that covers `offset` (clamped to the list): offset_of(row) <= offset < offset_of(row + 1).
  std::size_t row_at(double offset) const;

 private:
  // Rows are summed in blocks, so that positions cost one pass over the blocks and not over rows.
  static constexpr std::size_t BLOCK = 256;
  struct Block {
    double measured_sum = 0.0;
    std::uint32_t measured = 0;
  };
  double block_height(const Block& block, std::size_t rows) const;
  std::size_t rows_in_block(std::size_t block) const;

  std::size_t count_ = 0;
  double fallback_ = 0.0;
  double measured_sum_ = 0.0;
  std::size_t measured_ = 0;
  std::vector<Block> blocks_;
  std::unordered_map<std::size_t, double> rows_;  // measured rows only
};

}  // namespace tagwright::ui
