#include <gtest/gtest.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "dictionary/vocabulary.h"
#include "logstore/log_files.h"
#include "logstore/log_index.h"
#include "parser/parse_messages.h"
#include "rows_check.h"

namespace tagwright::logstore {
namespace {

using namespace std::chrono_literals;

class FollowedFile : public testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/logstore-follow-XXXXXX";
    dir_ = ::mkdtemp(pattern);
    path_ = dir_ + "/engine.log";
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }

  void write(const std::string& text, std::ios::openmode mode = std::ios::trunc) {
    std::ofstream(path_, std::ios::binary | std::ios::out | mode) << text;
    content_ = mode == std::ios::app ? content_ + text : text;
  }
  void append(const std::string& text) { write(text, std::ios::app); }

  std::shared_ptr<LogIndex> open(std::chrono::milliseconds still_time,
                                 const dictionary::Vocabulary& vocabulary = dictionary::built_in_vocabulary()) {
    LogIndexOptions options;
    options.vocabulary = &vocabulary;
    options.still_time = still_time;
    options.on_change = [this](const Growth&) { ++changes_; };
    auto index = std::get<std::shared_ptr<LogIndex>>(LogIndex::open({path_}, options));
    index->start();
    index->wait();
    return index;
  }

  // The rows agree with parse_messages on the file as it is now, except for `missing` last ones.
  std::string differs_from_file(const LogIndex& index, std::size_t missing = 0,
                                const dictionary::Vocabulary& vocabulary = dictionary::built_in_vocabulary()) const {
    std::vector<parser::FixMessage> expected = parser::parse_messages(content_, vocabulary);
    expected.resize(expected.size() - missing);
    return test_support::first_difference(index, expected);
  }

  std::string dir_, path_, content_;
  int changes_ = 0;
};

TEST_F(FollowedFile, AppendsMessagesOnceCompleteOrOnceTheFileIsStill) {
  write("8=FIX.4.4|35=A|10=001|\n");
  auto index = open(400ms);
  // Just written, so not still: the message shows because a delimiter follows its CheckSum.
  EXPECT_EQ(index->growth().rows, 1u);
  EXPECT_EQ(index->growth().settled_rows, 0u);
  EXPECT_EQ(differs_from_file(*index), "");

  append("8=FIX.4.4|35=D|11=ORD1|10=002");
  Growth growth = index->refresh();
  EXPECT_EQ(growth.settled_rows, 1u) << "the next message closed the first";
  EXPECT_EQ(growth.rows, 1u) << "no delimiter after the CheckSum yet";
  EXPECT_EQ(differs_from_file(*index, 1), "");

  const int changes_before = changes_;
  append("|\n");
  growth = index->refresh();
  EXPECT_EQ(growth.rows, 2u);
  EXPECT_GT(changes_, changes_before);
  EXPECT_EQ(differs_from_file(*index), "");

  append("8=FIX.4.4|35=8|11=ORD1|37=X1|10=003");
  EXPECT_EQ(index->refresh().rows, 2u);
  std::this_thread::sleep_for(500ms);
  EXPECT_EQ(index->refresh().rows, 3u) << "the file has been still";
  EXPECT_EQ(differs_from_file(*index), "");
  EXPECT_EQ(index->growth().epoch, 0u);
}

TEST_F(FollowedFile, ReadsATruncatedOrReplacedFileAgainFromItsStart) {
  write("8=FIX.4.4|35=A|10=001|\n8=FIX.4.4|35=0|10=002|\n8=FIX.4.4|35=0|10=003|\n");
  auto index = open(0ms);
  EXPECT_EQ(index->size(), 3u);
  EXPECT_EQ(differs_from_file(*index), "") << "every row read once, so a reader's copies are of this log";

  write("8=FIX.4.4|35=5|10=004|\n");  // truncated, then written again
  Growth growth = index->refresh();
  EXPECT_EQ(growth.epoch, 1u);
  EXPECT_EQ(differs_from_file(*index), "");

  // Replaced: a new file (larger, so no size can tell) is renamed onto the name.
  std::ofstream(path_ + ".new", std::ios::binary)
      << "8=FIX.4.4|35=A|10=005|\n8=FIX.4.4|35=D|11=NEW|10=006|\n8=FIX.4.4|35=8|41=NEW|10=007|\n";
  std::filesystem::rename(path_ + ".new", path_);
  content_ = "8=FIX.4.4|35=A|10=005|\n8=FIX.4.4|35=D|11=NEW|10=006|\n8=FIX.4.4|35=8|41=NEW|10=007|\n";
  growth = index->refresh();
  EXPECT_EQ(growth.epoch, 2u);
  EXPECT_EQ(differs_from_file(*index), "");
  EXPECT_EQ(index->order_ids(2).orig_client_order_id, "NEW");

  // Nothing changed: nothing moves.
  EXPECT_EQ(index->refresh(), growth);
}

// A row whose text is long (a value of a megabyte) is not at hand until it has been read once;
// then it is, settled or still being written, until its text moves on. A short row always is.
TEST_F(FollowedFile, ALongRowIsAtHandOnceReadUntilItsTextMovesOn) {
  const std::string value(1 << 20, 'x');
  write("8=FIX.4.4|35=0|10=001|\n8=FIX.4.4|35=8|58=" + value + "|10=002|\n8=FIX.4.4|35=0|10=003|\n");
  auto index = open(0ms);
  ASSERT_EQ(index->size(), 3u);
  const auto text_size = [&](std::size_t row) { return index->message(row)->fields[2].value.size(); };
  EXPECT_TRUE(index->message_at_hand(0));
  EXPECT_TRUE(index->message_at_hand(2));
  EXPECT_FALSE(index->message_at_hand(1)) << "a long row not read yet";
  EXPECT_EQ(text_size(1), value.size());
  EXPECT_TRUE(index->message_at_hand(1)) << "a long row read";

  // A long last row still being written (no CheckSum yet), shown as the file is still.
  append("8=FIX.4.4|35=8|58=" + value);
  ASSERT_EQ(index->refresh().rows, 4u);
  ASSERT_EQ(index->growth().settled_rows, 3u);
  EXPECT_FALSE(index->message_at_hand(3));
  EXPECT_EQ(text_size(3), value.size());
  EXPECT_TRUE(index->message_at_hand(3)) << "a long row being written, read";
  append("yz");
  ASSERT_EQ(index->refresh().rows, 4u);
  EXPECT_FALSE(index->message_at_hand(3)) << "its text moved on";
  EXPECT_EQ(text_size(3), value.size() + 2);
  EXPECT_TRUE(index->message_at_hand(3));
  EXPECT_TRUE(index->message_at_hand(1)) << "the settled row read before";
}

// The ClOrdIDs (11) of the rows, in order.
std::vector<std::string> client_order_ids(const LogIndex& index) {
  std::vector<std::string> ids;
  for (std::size_t i = 0; i < index.size(); ++i) ids.push_back(index.order_ids(i).client_order_id);
  return ids;
}

// Rotation by rename: the file is renamed away and a new one takes its name. The log reads on:
// the old file to its end (its writer may write to it a while after the rename, as a logger does
// until it reopens its file), then the new one, every message once and in order, in one epoch.
// A writer thread writes numbered messages as the log is followed; the cases rotate with the new
// file there at once, or only after the writer moved on (the name missing meanwhile).
TEST_F(FollowedFile, ARenamedFileIsReadToItsEndThenTheNewFileOfItsName) {
  constexpr int COUNT = 600;
  constexpr int ROTATE_AT = 200;
  constexpr int MOVE_ON_AT = 300;  // the writer opens the new file here
  const struct {
    const char* what;
    bool new_file_at_rotation;
  } cases[] = {{"new file at once", true}, {"name missing until the writer moves on", false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::filesystem::remove(path_ + ".1");
    write("");
    auto index = open(0ms);
    std::atomic<bool> written{false};
    std::thread writer([&] {
      const auto message = [](int n) {
        return "8=FIX.4.4|35=D|11=" + std::to_string(n) + "|10=000|\n";
      };
      int fd = ::open(path_.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
      for (int n = 0; n < COUNT; ++n) {
        if (n == ROTATE_AT) {
          std::filesystem::rename(path_, path_ + ".1");
          if (c.new_file_at_rotation) std::ofstream(path_, std::ios::binary);
        }
        if (n == MOVE_ON_AT) {
          ::close(fd);
          fd = ::open(path_.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
        }
        const std::string text = message(n);
        EXPECT_EQ(::write(fd, text.data(), text.size()), static_cast<ssize_t>(text.size()));
        std::this_thread::sleep_for(1ms);
      }
      ::close(fd);
      written = true;
    });
    while (!written) {
      index->refresh();
      std::this_thread::sleep_for(10ms);
    }
    writer.join();
    // Once the old file has been still long enough, the new file is read to its end too.
    for (int look = 0; look < 3; ++look) {
      std::this_thread::sleep_for(LogFiles::RENAMED_STILL + 50ms);
      index->refresh();
    }
    std::vector<std::string> expected;
    for (int n = 0; n < COUNT; ++n) expected.push_back(std::to_string(n));
    EXPECT_EQ(client_order_ids(*index), expected);
    EXPECT_EQ(index->growth().epoch, 0u) << "the log started again";
  }
}

// A rotation whose new file cannot be read (a directory took the name) starts the log again once,
// with no rows, and not at every look; once a readable file is there, it is read.
TEST_F(FollowedFile, ARotatedFileThatCannotBeReadStartsTheLogAgainOnceThenWhenItCan) {
  write("8=FIX.4.4|35=A|10=001|\n8=FIX.4.4|35=0|10=002|\n");
  auto index = open(0ms);
  ASSERT_EQ(index->size(), 2u);
  std::filesystem::rename(path_, path_ + ".1");
  std::filesystem::create_directory(path_);
  const Growth unreadable = index->refresh();
  EXPECT_EQ(unreadable.epoch, 1u);
  EXPECT_EQ(unreadable.rows, 0u);
  for (int look = 0; look < 3; ++look) EXPECT_EQ(index->refresh(), unreadable) << "started again at look " << look;

  std::filesystem::remove(path_);
  write("8=FIX.4.4|35=5|10=003|\n");
  EXPECT_EQ(index->refresh().epoch, 2u);
  EXPECT_EQ(differs_from_file(*index), "");
}

// A FIFO is read as it flows: what its writers send after it was opened becomes rows as the
// refreshes take it in, from one writer and then the next.
TEST_F(FollowedFile, AFifoIsReadAsItFlows) {
  const std::string fifo = dir_ + "/fifo";
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  auto opened = LogIndex::open({fifo});
  ASSERT_TRUE(std::holds_alternative<std::shared_ptr<LogIndex>>(opened)) << std::get<OpenError>(opened).reason;
  auto index = std::get<std::shared_ptr<LogIndex>>(opened);
  index->start();
  index->wait();
  EXPECT_TRUE(index->streams());
  EXPECT_EQ(index->size(), 0u);

  std::string log;
  for (int writer_number = 0; writer_number < 2; ++writer_number) {
    SCOPED_TRACE(writer_number);
    const int writer = ::open(fifo.c_str(), O_WRONLY | O_CLOEXEC);
    ASSERT_GE(writer, 0);
    for (int n = 0; n < 30; ++n) {
      const std::string message = "8=FIX.4.4|35=D|11=ORD" + std::to_string(writer_number * 30 + n) + "|10=000|\n";
      ASSERT_EQ(::write(writer, message.data(), message.size()), static_cast<ssize_t>(message.size()));
      log += message;
      if (n % 7 == 0) index->refresh();
    }
    ::close(writer);
    index->refresh();
    EXPECT_EQ(test_support::first_difference(*index, parser::parse_messages(log)), "");
  }
}

// Logons that arrive while the file is followed name the rows after them under their
// DefaultApplVerID: as the last row still being written, once settled, and after a restart.
TEST_F(FollowedFile, ALogonAppendedNamesTheRowsAfterIt) {
  const auto& standard = dictionary::make_vocabulary(dictionary::DictionaryMode::standard);
  const std::string order = "8=FIXT.1.1|35=D|1140=5|10=000|\n";
  write("8=FIXT.1.1|35=A|1137=2|10=000|\n" + order);
  auto index = open(0ms, standard);
  EXPECT_EQ(differs_from_file(*index, 0, standard), "");

  append("8=FIXT.1.1|35=A|1137=8|10=000|\n" + order + "8=FIXT.1.1|35=A|1137=2|10=000|\n8=FIXT.1.1|35=D|1140=5");
  EXPECT_EQ(index->refresh().rows, 6u);
  EXPECT_EQ(differs_from_file(*index, 0, standard), "") << "the last row is still being written";
  EXPECT_EQ(index->message(3)->fields[2].tag_name, "MaxTradeVol");
  EXPECT_EQ(index->message(5)->fields[2].tag_name, "Unknown");

  append("|10=000|\n" + order);
  EXPECT_EQ(index->refresh().rows, 7u);
  EXPECT_EQ(index->growth().settled_rows, 6u);
  EXPECT_EQ(differs_from_file(*index, 0, standard), "");

  write("8=FIXT.1.1|35=A|1137=9|10=000|\n" + order + order);  // truncated, then written again
  EXPECT_EQ(index->refresh().epoch, 1u);
  EXPECT_EQ(differs_from_file(*index, 0, standard), "");
  EXPECT_EQ(index->message(2)->fields[2].tag_name, "MaxTradeVol");
}

// A refresh's own listener hears of a restart as it reads (the new epoch while indexing, then the
// end), and a cancel from it stops the reading where it is: the log is then no longer followed.
TEST_F(FollowedFile, ARestartTellsTheRefreshesListenerWhichMayStopIt) {
  const std::string three = "8=FIX.4.4|35=A|10=001|\n8=FIX.4.4|35=0|10=002|\n8=FIX.4.4|35=0|10=003|\n";
  const std::string two = "8=FIX.4.4|35=5|10=004|\n8=FIX.4.4|35=D|11=B|10=005|\n";
  for (const bool stop : {false, true}) {
    SCOPED_TRACE(stop ? "stopped at once" : "read to its end");
    write(three);
    auto index = open(0ms);
    write(two);
    std::vector<Growth> told;
    const Growth after = index->refresh([&](const Growth& growth) {
      told.push_back(growth);
      if (stop) index->cancel();
    });
    ASSERT_FALSE(told.empty());
    EXPECT_EQ(told.front().epoch, 1u);
    EXPECT_TRUE(told.front().indexing);
    EXPECT_EQ(told.back(), after);
    EXPECT_FALSE(after.indexing);
    EXPECT_EQ(after.bytes_total, two.size());
    if (!stop) {
      EXPECT_EQ(differs_from_file(*index), "");
      EXPECT_EQ(after.bytes_indexed, two.size());
      continue;
    }
    EXPECT_EQ(after.rows, 0u) << "read on after the stop";
    EXPECT_LT(after.bytes_indexed, after.bytes_total) << "the stop is not told as a whole read";
    append("8=FIX.4.4|35=0|10=006|\n");
    told.clear();
    EXPECT_EQ(index->refresh([&](const Growth& growth) { told.push_back(growth); }), after);
    EXPECT_TRUE(told.empty()) << "a stopped log was followed";
  }
}

// A reader that still counts the rows from before a restart reads those past the new end as
// empty, not as a fault: the window hears of the restart a moment after it happened. A row that
// never was still throws.
TEST_F(FollowedFile, RowsARestartTookAwayReadAsEmpty) {
  write("8=FIX.4.4|35=A|10=001|\n8=FIX.4.4|35=0|10=002|\n8=FIX.4.4|35=D|11=X|37=Y|10=003|\n");
  auto index = open(0ms);
  ASSERT_EQ(index->size(), 3u);
  write("8=FIX.4.4|35=5|10=004|\n");
  ASSERT_EQ(index->refresh().rows, 1u);
  for (const std::size_t gone : {std::size_t{1}, std::size_t{2}}) {
    SCOPED_TRACE(gone);
    EXPECT_EQ(index->source(gone), "");
    EXPECT_EQ(index->msg_type(gone), "");
    EXPECT_EQ(index->order_ids(gone), OrderIds{});
    EXPECT_TRUE(index->message(gone)->fields.empty());
  }
  EXPECT_THROW(index->source(3), std::out_of_range) << "a row that never was";
  EXPECT_EQ(differs_from_file(*index), "") << "the rows there are still read";
}

}  // namespace
}  // namespace tagwright::logstore
