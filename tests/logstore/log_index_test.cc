#include "logstore/log_index.h"

#include <gtest/gtest.h>
#include <pthread.h>
#include <sched.h>
#include <unistd.h>

#include <atomic>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <mutex>
#include <set>
#include <string>
#include <vector>

#include "awkward_logs.h"
#include "engine_log.h"
#include "rows_check.h"
#include "parser/parse_messages.h"

namespace tagwright::logstore {
namespace {

using namespace std::string_literals;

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

// The two kinds of naming: the built-in vocabulary, which names every version alike, and the
// standard dictionaries, which name each message by its version, in a FIXT session by the latest
// Logon's DefaultApplVerID.
const std::vector<const dictionary::Vocabulary*>& vocabularies() {
  static const std::vector<const dictionary::Vocabulary*> both = {
      &dictionary::built_in_vocabulary(), &dictionary::make_vocabulary(dictionary::DictionaryMode::standard)};
  return both;
}

std::string vocabulary_name(const dictionary::Vocabulary& vocabulary) {
  return vocabulary.mode() == dictionary::DictionaryMode::built_in ? "built-in names" : "standard dictionaries";
}

std::shared_ptr<LogIndex> indexed(const std::vector<std::string>& files, unsigned threads,
                                  std::size_t read_block = 4 << 20,
                                  const dictionary::Vocabulary& vocabulary = dictionary::built_in_vocabulary()) {
  LogIndexOptions options;
  options.vocabulary = &vocabulary;
  options.read_block = read_block;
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
  for (const std::string& log : test_support::awkward_logs()) {
    SCOPED_TRACE(testing::PrintToString(log.substr(0, 80)));
    for (const dictionary::Vocabulary* vocabulary : vocabularies()) {
      SCOPED_TRACE(vocabulary_name(*vocabulary));
      const std::vector<parser::FixMessage> expected = parser::parse_messages(log, *vocabulary);
      for (unsigned threads : {1u, 2u}) {
        for (std::size_t read_block : {std::size_t{1}, std::size_t{7}, std::size_t{4} << 20}) {
          auto index = indexed({dir.file("whole.log", log)}, threads, read_block, *vocabulary);
          EXPECT_EQ(test_support::first_difference(*index, expected), "")
              << threads << " threads, blocks of " << read_block;
        }
      }
    }
  }
}

TEST(LogIndex, ReadsFilesJoinedAnywhereAsOneLog) {
  TempDir dir;
  for (const std::string& log : test_support::awkward_logs()) {
    if (log.size() > 200) continue;
    SCOPED_TRACE(testing::PrintToString(log));
    for (const dictionary::Vocabulary* vocabulary : vocabularies()) {
      SCOPED_TRACE(vocabulary_name(*vocabulary));
      const std::vector<parser::FixMessage> expected = parser::parse_messages(log, *vocabulary);
      for (std::size_t cut = 0; cut <= log.size(); ++cut) {
        const std::size_t second = cut + (log.size() - cut) / 2;
        auto index = indexed({dir.file("a", log.substr(0, cut)), dir.file("b", log.substr(cut, second - cut)),
                              dir.file("c", log.substr(second))},
                             2, 4 << 20, *vocabulary);
        ASSERT_EQ(test_support::first_difference(*index, expected), "")
            << "files cut at " << cut << " and " << second;
      }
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
                         2, 65536);
    EXPECT_EQ(index->size(), expected.size());
    EXPECT_EQ(test_support::first_difference(*index, expected), "");
  }
}

// Whether an "8=FIX" starts a message anywhere in the log, wherever it falls: the one-row logs
// hold a message only when the text has one, and a start found by a later thread counts too.
TEST(LogIndex, TellsWhetherTheLogHoldsAMessage) {
  TempDir dir;
  const std::string long_prose(200'000, 'x');
  struct Case {
    std::string name;
    std::vector<std::string> parts;
    bool holds;
  };
  const std::vector<Case> cases = {
      {"empty", {""}, false},
      {"prose", {"hello world\n"}, false},
      {"almost a start", {"8=FI 8=fix 8 =FIX"}, false},
      {"a start alone", {"8=FIX"}, true},
      {"one message", {"8=FIX.4.4|9=5|35=0|10=000|"}, true},
      {"prose then a start", {"note: 8=FIX.4.4|35=0|"}, true},
      {"a start cut across files", {"note 8=F", "IX.4.4|35=0|"}, true},
      {"a start past a long text, read by a second thread", {long_prose + "8=FIX.4.4|35=0|"}, true},
      {"long prose", {long_prose, long_prose}, false},
  };
  for (const Case& c : cases) {
    std::vector<std::string> files;
    for (std::size_t i = 0; i < c.parts.size(); ++i) files.push_back(dir.file(std::to_string(i), c.parts[i]));
    EXPECT_EQ(indexed(files, 2)->holds_a_message(), c.holds) << c.name;
  }
}

// A FIXT log of thousands of rows, a Logon every fifty: the rows of every block of entries (some
// handed to readers while the rest of their part is read), and of every thread's part, are named
// under the DefaultApplVerID of the latest Logon before them, as parse_messages names them.
TEST(LogIndex, NamesEachRowUnderTheLatestLogonsDefaultApplVerId) {
  TempDir dir;
  struct Session {
    std::string default_appl_ver_id;
    bool names_max_trade_vol;  // FIX 5.0 SP1 and later have MaxTradeVol (1140)
  };
  // "" leaves the one before in force.
  const Session sessions[] = {{"2", false}, {"8", true}, {"", true}, {"X", false}, {"9", true}, {"4", false}};
  std::string log;
  std::size_t expected_named = 0;
  bool in_force = true;  // before any Logon: FIX 5.0 SP2
  for (int k = 0; k < 240; ++k) {
    const Session& session = sessions[k % std::size(sessions)];
    log += "8=FIXT.1.1|35=A|98=0|108=30|";
    if (!session.default_appl_ver_id.empty()) {
      log += "1137=" + session.default_appl_ver_id + "|";
      in_force = session.names_max_trade_vol;
    }
    log += "10=000|\n";
    for (int i = 0; i < 50; ++i) log += "8=FIXT.1.1|35=D|11=O" + std::to_string(i) + "|1140=5|10=000|\n";
    if (in_force) expected_named += 50;
  }
  const dictionary::Vocabulary& standard = *vocabularies()[1];
  const std::vector<parser::FixMessage> expected = parser::parse_messages(log, standard);
  for (unsigned threads : {1u, 2u}) {
    SCOPED_TRACE(std::to_string(threads) + " threads");
    auto index = indexed({dir.file("session.log", log)}, threads, 65536, standard);
    EXPECT_EQ(test_support::first_difference(*index, expected), "");
    std::size_t named = 0;
    for (std::size_t i = 0; i < index->size(); ++i) {
      const std::shared_ptr<const parser::FixMessage> row = index->message(i);
      for (const parser::FixField& field : row->fields) {
        if (field.tag == "1140" && field.tag_name == "MaxTradeVol") ++named;
      }
    }
    EXPECT_EQ(named, expected_named);
  }
}

// The MsgType read off the index for every row, held in its entry or (longer) read from its text,
// and the order IDs read from the text, are the record's, however the message gives them: any
// length of type, a tag given twice (the last one wins), spaces, any delimiter.
TEST(LogIndex, ReadsTypesOfAnyLengthAndOrderIdsAsTheRecordHasThem) {
  TempDir dir;
  const std::vector<std::string> messages = {
      "35=D|11=A1|10=000|",
      "35=|11=A2|41=A1|10=000|",
      "11=A3|37=O3|10=000|",
      "35=AE|37=O4|41=A3|11=A4|10=000|",
      "35=UCR|11=A5|10=000|",
      "35=U1234|11=A6|10=000|",
      "35=ABCDE|11=A7|10=000|",
      "35=ABCDEF|11=A7|10=000|",
      "35=ABCDEFG|11=A8|10=000|",
      "35=XYZXYZXYZXYZ|37=O9|10=000|",
      "35=ABCDEFGH|35=8|11=B1|11=B2|10=000|",
      "35=8|35=ABCDEFGH|37=O1|37=O2|41=B2|41=B3|10=000|",
      "35=8 |  11=B4 | 41=  |37=O5 |10=000|",
      "35=0|10=000|",
  };
  // "|", SOH as engines write it, and the written-out forms of SOH.
  for (const std::string delimiter : {"|", "\x01", "^A", "\\x01"}) {
    std::string log;
    for (const std::string& message : messages) {
      log += "8=FIX.4.4" + delimiter;
      for (char c : message) log += c == '|' ? delimiter : std::string(1, c);
      log += "\n";
    }
    SCOPED_TRACE(testing::PrintToString(delimiter));
    const std::vector<parser::FixMessage> expected = parser::parse_messages(log);
    ASSERT_EQ(expected.size(), messages.size());
    auto index = indexed({dir.file("types.log", log)}, 1);
    EXPECT_EQ(test_support::first_difference(*index, expected), "");
  }
}

// A reader going row after row reads the file a block at a time; a message longer than such a
// block, and the short ones around it, read as parse_messages gives them.
TEST(LogIndex, ReadsMessagesLongerThanAReadBlockRowAfterRow) {
  TempDir dir;
  const std::string log = "8=FIX.4.4\x01" "35=0\x01" "10=1\x01\n8=FIX.4.4\x01" "35=D\x01" "58=" +
                          std::string(700'000, 'x') + "\x01" "10=2\x01\n8=FIX.4.4\x01" "35=8\x01" "10=3\x01\n" +
                          test_support::engine_log({.bytes = 600'000, .delimiter = '\x01'});
  auto index = indexed({dir.file("long.log", log)}, 1);
  EXPECT_EQ(test_support::first_difference(*index, parser::parse_messages(log)), "");
}

// Asked to give way, the indexing threads run only when nothing else wants a core, and read the
// log as the others do; not asked, they keep the usual policy.
TEST(LogIndex, IndexingThreadsGiveWayToOtherWorkOnlyWhenAsked) {
  TempDir dir;
  const std::string log = test_support::engine_log({.bytes = 400'000, .delimiter = '\x01'});
  const std::string path = dir.file("engine.log", log);
  for (bool yield : {false, true}) {
    SCOPED_TRACE(yield ? "giving way" : "usual");
    std::mutex mutex;
    std::set<int> policies;
    LogIndexOptions options;
    options.threads = 2;
    options.min_part_bytes = 1;
    options.yield_cpu = yield;
    options.on_change = [&](const Growth&) {
      int policy = -1;
      sched_param param{};
      ::pthread_getschedparam(::pthread_self(), &policy, &param);
      std::lock_guard lock(mutex);
      policies.insert(policy);
    };
    auto index = std::get<std::shared_ptr<LogIndex>>(LogIndex::open({path}, options));
    index->start();
    index->wait();
    EXPECT_EQ(test_support::first_difference(*index, parser::parse_messages(log)), "");
    EXPECT_EQ(policies, std::set<int>{yield ? SCHED_IDLE : SCHED_OTHER});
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

namespace tagwright::logstore {
namespace {

// Rows are named by the vocabulary given when opening, and by a new one once it is set, rows
// read before included.
TEST(LogIndexVocabulary, RowsAreNamedByTheVocabularyGivenOrSetLater) {
  TempDir dir;
  const std::string log = "8=FIX.4.2|35=D|22=1|\n8=FIX.4.4|35=D|22=1|\n";
  const std::string path = dir.file("versions.log", log);
  const auto& standard = dictionary::make_vocabulary(dictionary::DictionaryMode::standard);
  auto names_of_22 = [](const LogIndex& index) {
    std::vector<std::string> names;
    for (std::size_t i = 0; i < index.size(); ++i) names.emplace_back(index.message(i)->fields[2].tag_name);
    return names;
  };
  const std::vector<std::string> built_in_names = {"SecurityIDSource", "SecurityIDSource"};
  const std::vector<std::string> standard_names = {"IDSource", "SecurityIDSource"};

  auto index = indexed({path}, 1);
  ASSERT_EQ(index->size(), 2u);
  EXPECT_EQ(names_of_22(*index), built_in_names);
  index->set_vocabulary(standard);
  EXPECT_EQ(names_of_22(*index), standard_names);
  EXPECT_EQ(*index->message(0), parser::parse_messages(log, standard)[0]);
  index->set_vocabulary(dictionary::built_in_vocabulary());
  EXPECT_EQ(names_of_22(*index), built_in_names);

  LogIndexOptions options;
  options.vocabulary = &standard;
  options.still_time = std::chrono::milliseconds(0);
  auto opened = std::get<std::shared_ptr<LogIndex>>(LogIndex::open({path}, options));
  opened->start();
  opened->wait();
  EXPECT_EQ(names_of_22(*opened), standard_names);
}

// A FIXT log opened under the built-in names, every row read, then named by the standard
// dictionaries: each row is named again under the DefaultApplVerID of the Logon before it.
TEST(LogIndexVocabulary, ALogonNamesTheRowsAfterItOnceTheVocabularyChanges) {
  TempDir dir;
  const std::string log = "8=FIXT.1.1|9=20|35=A|1137=2|10=000|\n8=FIXT.1.1|9=20|35=D|1140=5|10=000|\n"
                          "8=FIXT.1.1|35=A|1137=8|\n8=FIXT.1.1|35=D|1140=5|\n";
  const auto& standard = dictionary::make_vocabulary(dictionary::DictionaryMode::standard);
  auto index = indexed({dir.file("fixt.log", log)}, 1);
  EXPECT_EQ(test_support::first_difference(*index, parser::parse_messages(log)), "");
  index->set_vocabulary(standard);
  EXPECT_EQ(test_support::first_difference(*index, parser::parse_messages(log, standard)), "");
  EXPECT_EQ(index->message(1)->fields[3].tag_name, "Unknown") << "FIX 4.0 has no MaxTradeVol";
  EXPECT_EQ(index->message(3)->fields[2].tag_name, "MaxTradeVol");
}

}  // namespace
}  // namespace tagwright::logstore
