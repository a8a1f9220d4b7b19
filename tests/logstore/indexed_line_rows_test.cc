// An opened log read by lines: each row's line prefix as the log wrote it, and no row made of the
// text before the first message.

#include "logstore/indexed_line_rows.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

namespace tagwright::logstore {
namespace {

std::string temp_file(const std::string& name, const std::string& content) {
  const std::string path = testing::TempDir() + "indexed_line_rows_" + std::to_string(getpid()) + "_" + name;
  std::ofstream(path, std::ios::binary) << content;
  return path;
}

// A receive time of its own for every row: a millisecond and a second that differ row to row.
std::string planted_prefix(std::size_t row) {
  char text[64];
  std::snprintf(text, sizeof text, "20261215-09:%02zu:%02zu.%03zu : ", row / 60 % 60, row % 60, row % 1000);
  return text;
}

// A log of `rows` messages, a line each after its planted prefix, with a line of other output
// now and then and the log's first line a prefix alone.
std::string generated_log(std::size_t rows) {
  std::string log = "20261215-08:59:59.999 : session starts\n";
  for (std::size_t row = 0; row < rows; ++row) {
    if (row % 7 == 3) log += "java.lang.IllegalStateException: not a message\n";
    log += planted_prefix(row) + "8=FIX.4.4\x01" "9=60\x01" "35=D\x01" "49=BUY\x01" "56=SELL\x01" "34=" +
           std::to_string(row + 1) + "\x01" "11=ORD" + std::to_string(row) + "\x01" "10=000\x01\n";
  }
  return log;
}

std::shared_ptr<LogIndex> indexed(const std::string& path, unsigned threads) {
  LogIndexOptions options;
  options.threads = threads;
  options.min_part_bytes = 1;
  options.read_block = 4096;
  options.still_time = std::chrono::milliseconds(0);
  auto index = std::get<std::shared_ptr<LogIndex>>(LogIndex::open({path}, options));
  index->start();
  index->wait();
  return index;
}

TEST(IndexedLineRows, EachRowHasThePrefixPlantedOnItsLineAndNoRowPrecedesTheFirstMessage) {
  constexpr std::size_t ROWS = 3000;
  const std::string path = temp_file("planted.log", generated_log(ROWS));
  for (unsigned threads : {1u, 2u}) {
    SCOPED_TRACE(threads);
    const auto index = indexed(path, threads);
    const IndexedLineRows rows(index);
    ASSERT_EQ(index->size(), ROWS + 1) << "the index itself keeps the text before the first message as a row";
    ASSERT_EQ(rows.size(), ROWS);
    EXPECT_EQ(rows.growth().settled_rows, index->growth().settled_rows - 1);
    std::size_t matching = 0;
    for (std::size_t row = 0; row < ROWS; ++row) {
      if (rows.line_prefix(row) == planted_prefix(row) &&
          rows.message(row)->client_order_id == "ORD" + std::to_string(row)) {
        ++matching;
      } else {
        ADD_FAILURE() << "row " << row << ": " << rows.line_prefix(row);
        break;
      }
    }
    EXPECT_EQ(matching, ROWS);
  }
  std::remove(path.c_str());
}

TEST(IndexedLineRows, ALogStartingWithAMessageKeepsEveryRow) {
  const std::string log = "8=FIX.4.4|35=0|10=000|\n20261215-09:00:01 : 8=FIX.4.4|35=0|10=000|\n";
  const std::string path = temp_file("first.log", log);
  const auto index = indexed(path, 1);
  const IndexedLineRows rows(index);
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_EQ(rows.line_prefix(0), "");
  EXPECT_EQ(rows.line_prefix(1), "20261215-09:00:01 : ");
  std::remove(path.c_str());
}

}  // namespace
}  // namespace tagwright::logstore
