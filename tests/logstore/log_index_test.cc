#include "logstore/log_index.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine_log.h"
#include "rows_check.h"
#include "parser/parse_messages.h"

namespace tagwright::logstore {
namespace {

using namespace std::string_literals;

// Logs that stress the cutting: every one is also read split into two files at every byte.
const std::vector<std::string> AWKWARD_LOGS = {
    "",
    " \n\t ",
    "8=FIX",
    "8=FIX \n 8=FIX\t",
    "\n 8=FIX8=FIX\t",
    "8=FIX.4.2|35=0|10=000|\n8=FIX.4.2|35=D|11=A1|10=001|\n",
    "8=FIX.4.2|35=0|10=000|\r\n8=FIX.4.2|35=8|11=A1|41=A0|37=O9|10=001|\r\n",
    "8=FIX.4.4\x01" "35=D\x01" "11=C\x01" "10=1\x01" "8=FIX.4.4\x01" "35=F\x01" "41=C\x01" "11=D",
    "8=FIX.4.4\\x0135=D\\x0111=X\\x0158=FIXED\\x018=FIX.4.4\\x0135=0\\x01",
    "8=FIX.4.4^A35=D^A448=FIXFIRM^A8=FIX.4.4^A35=0^A",
    "garbage before 8=FIX.4.2|35=0|",
    "35=D|49=X",
    "8=FIX.4.2|58=see 58=FIXED|35=8",
    "8=FIX58=FIX.4.4|35=0|",
    "8=FIX|58=\\x^A01|35=D 8=FIX|58=\\x0",
    "8=FIX|35=0^A",
    "8=FIX.4.2|58=a\0b|\0 8=FIX.4.2|35=0|"s,
    "\xC2\xA0 8=FIX.4.2| 35 = D |\xE2\x80\xA8 35=G\xE3\x80\x80|11=\xC2\x85|\xE2\x80\xA9",
    "8=FIX.4.2|35=" + std::string(70000, 'D') + "|11=" + std::string(65535, 'x') + "|10=1|8=FIX|35=0",
    "8=FIX.4.2|35=8|10=123",
    "2026-12-15 09:30:00.123 INFO  [FIX.IN] 8=FIX.4.4\x01" "35=0\x01" "10=1\x01\n",
};

class TempDir {
 public:
  TempDir() {
    char pattern[] = "/tmp/logstore-test-XXXXXX";
    path_ = ::mkdtemp(pattern);
  }
  ~TempDir() { std::filesystem::remove_all(path_); }
  std::string file(const std::string& name, const std::string& content) const {
    std::string path = path_ + "/" + name;
    std::ofstream(path, std::ios::binary) << content;
    return path;
  }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

std::shared_ptr<LogIndex> indexed(const std::vector<std::string>& files, unsigned threads) {
  LogIndexOptions options;
  options.threads = threads;
  options.min_part_bytes = 1;
  options.still_time = std::chrono::milliseconds(0);
  auto opened = LogIndex::open(files, options);
  auto index = std::get<std::shared_ptr<LogIndex>>(opened);
  index->start();
  index->wait();
  return index;
}

TEST(LogIndex, ReadsEveryAwkwardLogAsParseMessagesDoes) {
  TempDir dir;
  for (const std::string& log : AWKWARD_LOGS) {
    SCOPED_TRACE(testing::PrintToString(log.substr(0, 80)));
    const std::vector<parser::FixMessage> expected = parser::parse_messages(log);
    for (unsigned threads : {1u, 2u}) {
      auto index = indexed({dir.file("whole.log", log)}, threads);
      EXPECT_EQ(test_support::first_difference(*index, expected), "") << threads << " threads";
    }
  }
}

TEST(LogIndex, ReadsFilesJoinedAnywhereAsOneLog) {
  TempDir dir;
  for (const std::string& log : AWKWARD_LOGS) {
    if (log.size() > 200) continue;
    SCOPED_TRACE(testing::PrintToString(log));
    const std::vector<parser::FixMessage> expected = parser::parse_messages(log);
    for (std::size_t cut = 0; cut <= log.size(); ++cut) {
      const std::size_t second = cut + (log.size() - cut) / 2;
      auto index = indexed({dir.file("a", log.substr(0, cut)), dir.file("b", log.substr(cut, second - cut)),
                            dir.file("c", log.substr(second))},
                           2);
      ASSERT_EQ(test_support::first_difference(*index, expected), "") << "files cut at " << cut << " and " << second;
    }
  }
}

TEST(LogIndex, SplitsALargeEngineLogOverTwoThreadsAsParseMessagesReadsIt) {
  TempDir dir;
  for (char delimiter : {'|', '\x01'}) {
    const std::string log = test_support::engine_log({.bytes = 3'000'000, .delimiter = delimiter, .line_prefix = true});
    const std::vector<parser::FixMessage> expected = parser::parse_messages(log);
    // Three files, the middle one starting inside a message, read by two threads.
    auto index = indexed({dir.file("1", log.substr(0, 1'000'001)), dir.file("2", log.substr(1'000'001, 999'999)),
                          dir.file("3", log.substr(2'000'000))},
                         2);
    EXPECT_EQ(index->size(), expected.size());
    EXPECT_EQ(test_support::first_difference(*index, expected), "");
  }
}

TEST(LogIndex, NamesTheFileThatCannotBeOpenedAndWhy) {
  TempDir dir;
  const std::string good = dir.file("good.log", "8=FIX|35=0|");
  struct Case {
    std::string file;
    std::string reason;
  };
  for (const Case& c : {Case{dir.path() + "/missing.log", "No such file or directory"}, Case{dir.path(), "Is a directory"}}) {
    auto opened = LogIndex::open({good, c.file});
    ASSERT_TRUE(std::holds_alternative<OpenError>(opened));
    EXPECT_EQ(std::get<OpenError>(opened).file, c.file);
    EXPECT_EQ(std::get<OpenError>(opened).reason, c.reason);
  }
}

TEST(LogIndex, ShowsItsFirstRowsAndProgressWhileIndexingAndStopsWhenCancelled) {
  TempDir dir;
  const std::string log = test_support::engine_log({.bytes = 20'000'000});
  std::atomic<std::size_t> first_rows_seen{0};
  std::atomic<int> reports{0};
  std::shared_ptr<LogIndex> index;
  LogIndexOptions options;
  options.on_change = [&](const Growth& growth) {
    ++reports;
    if (growth.indexing && growth.rows > 0 && first_rows_seen == 0) first_rows_seen = growth.rows;
  };
  auto opened = LogIndex::open({dir.file("big.log", log)}, options);
  index = std::get<std::shared_ptr<LogIndex>>(opened);
  index->start();
  index->wait();
  const std::vector<parser::FixMessage> expected = parser::parse_messages(log);
  EXPECT_GT(first_rows_seen.load(), 0u);
  EXPECT_LT(first_rows_seen.load(), expected.size());
  EXPECT_GE(reports.load(), 3);
  const Growth done = index->growth();
  EXPECT_FALSE(done.indexing);
  EXPECT_EQ(done.rows, expected.size());
  EXPECT_EQ(done.bytes_indexed, log.size());

  // Cancelled at once: it stops early, and what it shows is the log's first messages.
  auto again = std::get<std::shared_ptr<LogIndex>>(LogIndex::open({dir.path() + "/big.log"}));
  again->start();
  again->cancel();
  again->wait();
  const std::size_t shown = again->size();
  EXPECT_LT(shown, expected.size());
  for (std::size_t i = 0; i < shown; i += 997) EXPECT_TRUE(*again->message(i) == expected[i]) << i;
}

}  // namespace
}  // namespace tagwright::logstore
