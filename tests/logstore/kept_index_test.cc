/*
 * Tests that a log's index is kept in a file of a cache folder and read back on the next open, and
 * that a kept file failing any of its checks, or no longer fitting its log, gives way to a fresh
 * index that is written again. The KeptIndex fixture writes a generated log into a new temporary
 * folder, opens it by two threads and compares the rows with parse_messages run over content_,
 * which mirrors what was last written. A kept file's inode tells one read back from one written
 * anew. Further tests cover when nothing may be kept, the user's cache folder, the kept file's
 * name and the byte hash.
 */
#include "logstore/kept_index.h"

#include <gtest/gtest.h>
#include <fcntl.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <functional>
#include <iterator>
#include <map>
#include <optional>
#include <regex>
#include <sstream>
#include <string>
#include <vector>

#include "engine_log.h"
#include "fixt_session.h"
#include "logstore/byte_hash.h"
#include "logstore/kept_index_folder.h"
#include "logstore/log_index.h"
#include "parser/parse_messages.h"
#include "rows_check.h"

namespace tagwright::logstore {
namespace {

namespace fs = std::filesystem;

// Binary mode so that SOH bytes and line ends come back unchanged.
std::string read_file(const fs::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Truncating so that a shorter content replaces the file rather than leaving its old tail.
void write_file(const fs::path& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary | std::ios::trunc) << bytes;
}

// Gives 0 when stat fails, as for a missing file; the tests take a changed inode as a file that
// was written again.
std::uint64_t inode_of(const fs::path& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 ? static_cast<std::uint64_t>(info.st_ino) : 0;
}

// The stat result is not checked; on failure the zeroed struct gives a zero time.
timespec modified_of(const fs::path& path) {
  struct stat info {};
  ::stat(path.c_str(), &info);
  return info.st_mtim;
}

// Sets both the access time and the modification time to the same value.
void set_modified(const fs::path& path, timespec modified) {
  const timespec times[2] = {modified, modified};
  ::utimensat(AT_FDCWD, path.c_str(), times, 0);
}

// Sets environment variables for as long as it lives, then puts back what they were.
class Environment {
 public:
  // Each saved variable goes back to what it was before the first set: a held value is set again,
  // an unset one is unset again.
  ~Environment() {
    for (const auto& [name, value] : saved_) value ? ::setenv(name.c_str(), value->c_str(), 1) : ::unsetenv(name.c_str());
  }
  // Sets `name` to `value`, or unsets it when `value` is null.
  void set(const std::string& name, const char* value) {
    // Only the first set of a name records the old value, so repeated sets within one Environment
    // still restore the value from before any of them.
    if (!saved_.count(name)) {
      const char* now = std::getenv(name.c_str());
      saved_[name] = now ? std::optional<std::string>(now) : std::nullopt;
    }
    value ? ::setenv(name.c_str(), value, 1) : ::unsetenv(name.c_str());
  }

 private:
  // Each variable's value before its first set, with nullopt for one that was unset.
  std::map<std::string, std::optional<std::string>> saved_;
};

// A log of SOH messages after line prefixes, longer than both edges together, with FIXT Logons
// among them whose DefaultApplVerID names the orders after them (under the standard dictionaries).
std::string generated_log() {
  // With line_prefix each message follows a line prefix, so the rows must skip that text to find
  // their messages.
  std::string log = test_support::engine_log({.bytes = 160'000, .delimiter = '\x01', .line_prefix = true});
  log += std::string(test_support::FIX40_LOGON) + "\n" + std::string(test_support::ORDER_WITHOUT_TRANSACT_TIME) + "\n";
  // More than one block of entries, read by two threads.
  log += test_support::engine_log({.bytes = 1'000'000, .delimiter = '\x01', .line_prefix = true, .seed = 2});
  // The same order text as after the first Logon, now after a Logon of another version, so the two
  // copies are read under different versions.
  log += std::string(test_support::FIX50SP2_LOGON) + "\n" + std::string(test_support::ORDER_WITHOUT_TRANSACT_TIME) + "\n";
  log += test_support::engine_log({.bytes = 150'000, .delimiter = '\x01', .line_prefix = true, .seed = 3});
  return log;
}

// Messages that move every message after them when written into a log.
const std::string APPENDED = std::string(test_support::FIX40_LOGON) + "\n" +
                             test_support::engine_log({.bytes = 5'000, .delimiter = '\x01', .seed = 4});

// A log file and the cache folder its index is kept in.
class KeptIndex : public testing::Test {
 protected:
  // mkdtemp fills in the XXXXXX of pattern itself, giving a folder of this run alone; the cache
  // folder is not made here, so its presence after a run shows whether an index was kept.
  void SetUp() override {
    char pattern[] = "/tmp/kept-index-test-XXXXXX";
    dir_ = ::mkdtemp(pattern);
    log_path_ = dir_ / "engine.log";
    cache_ = dir_ / "cache";
    write_log(generated_log());
  }
  // Removes the log, the cache and any copies together.
  void TearDown() override { fs::remove_all(dir_); }

  // Keeps content_ in step with the file; tests that append to the log directly must update
  // content_ themselves.
  void write_log(const std::string& content) {
    write_file(log_path_, content);
    content_ = content;
  }

  // The log opened and indexed (or its index read back), by two threads.
  std::shared_ptr<LogIndex> open(const dictionary::Vocabulary& vocabulary = standard(), fs::path folder = {}) {
    LogIndexOptions options;
    options.vocabulary = &vocabulary;
    options.threads = 2;
    options.min_part_bytes = 1;
    options.still_time = std::chrono::milliseconds(0);
    options.kept_index_folder = folder.empty() ? cache_ : folder;
    // std::get throws if open gave its other alternative, so a failed open fails the test.
    auto index = std::get<std::shared_ptr<LogIndex>>(LogIndex::open({log_path_.string()}, options));
    // wait is called before returning, so every caller checks a finished index.
    index->start();
    index->wait();
    return index;
  }

  // "" when the rows are the records parse_messages reads from the log as it is now.
  std::string differs_from_log(const LogIndex& index, const dictionary::Vocabulary& vocabulary = standard()) const {
    // The same vocabulary must be passed as to open, or the expected records may differ from the
    // rows.
    return test_support::first_difference(index, parser::parse_messages(content_, vocabulary));
  }

  // The one file in the cache folder.
  fs::path kept_file() const {
    // The walk goes into subfolders too, so a kept file in any of them counts toward the one
    // expected.
    std::vector<fs::path> files;
    for (const auto& entry : fs::recursive_directory_iterator(cache_)) {
      if (entry.is_regular_file()) files.push_back(entry.path());
    }
    // EXPECT rather than ASSERT: with no file the test goes on with an empty path.
    EXPECT_EQ(files.size(), 1u);
    return files.empty() ? fs::path() : files.front();
  }

  static const dictionary::Vocabulary& standard() {
    return dictionary::make_vocabulary(dictionary::DictionaryMode::standard);
  }

  fs::path dir_, log_path_, cache_;
  std::string content_;
};

TEST_F(KeptIndex, ALogOpenedAgainReadsItsKeptIndexAndItsRowsAreTheLogsRecords) {
  // The cache is cleared each round, so each vocabulary writes its own kept file before reading it
  // back.
  for (const dictionary::Vocabulary* vocabulary : {&dictionary::built_in_vocabulary(), &standard()}) {
    fs::remove_all(cache_);
    auto first = open(*vocabulary);
    ASSERT_EQ(differs_from_log(*first, *vocabulary), "");
    const fs::path kept = kept_file();
    // Sixteen lowercase hex digits and ".index", the width of a 64-bit hash written in hex.
    EXPECT_TRUE(std::regex_match(kept.filename().string(), std::regex("[0-9a-f]{16}\\.index"))) << kept;
    EXPECT_EQ(kept.parent_path(), cache_);
    const std::uint64_t written = inode_of(kept);

    auto again = open(*vocabulary);
    // An unchanged inode shows the second open read the file rather than writing it again.
    EXPECT_EQ(inode_of(kept), written) << "read back, not written again";
    EXPECT_EQ(differs_from_log(*again, *vocabulary), "");
    EXPECT_FALSE(again->growth().indexing);
    EXPECT_EQ(again->growth().bytes_indexed, content_.size());
    EXPECT_TRUE(again->holds_a_message());

    // Followed from where the kept rows end, as from where a first pass ends.
    std::ofstream(log_path_, std::ios::binary | std::ios::app) << APPENDED;
    // Appended outside write_log, so content_ is extended by hand.
    content_ += APPENDED;
    // refresh must take up the appended text from where the kept rows end.
    again->refresh();
    EXPECT_EQ(differs_from_log(*again, *vocabulary), "");
    // Rewrites the generated log so the next vocabulary round starts from the same content.
    write_log(generated_log());
  }
}

// Each way a kept index can be wrong for its log: the log is indexed afresh, its rows are the
// log's records, and the index written again is sound (a third open reads it back).
TEST_F(KeptIndex, AKeptIndexThatDoesNotFitItsLogIsWrittenAgainFromAFreshIndex) {
  using namespace kept_format;
  // With seal, seal_kept_index runs after the edit so the file's own hash agrees and only the
  // edited check can reject it; without it the hash is left stale.
  const auto edit_kept = [this](const std::function<void(std::string&)>& edit, bool seal) {
    const fs::path kept = kept_file();
    std::string bytes = read_file(kept);
    edit(bytes);
    if (seal) seal_kept_index(bytes);
    write_file(kept, bytes);
  };
  // Header fields are 64-bit words at word * 8 bytes into the file, in the machine's byte order.
  const auto set_word = [](Word word, std::uint64_t value) {
    return [word, value](std::string& bytes) { std::memcpy(bytes.data() + word * 8, &value, 8); };
  };
  const auto add_to_word = [](Word word, std::uint64_t delta) {
    return [word, delta](std::string& bytes) {
      std::uint64_t value;
      std::memcpy(&value, bytes.data() + word * 8, 8);
      value += delta;
      std::memcpy(bytes.data() + word * 8, &value, 8);
    };
  };
  // Entry `k` (from the end when negative), changed as `change` says, given the one before it. An
  // entry's start counts from its block's base, kept before the entries: the first entry of a block
  // moves with its base, any other within it.
  const auto edit_entry = [](std::int64_t k, const std::function<void(MessageSpan&, const MessageSpan&)>& change) {
    return [k, change](std::string& bytes) {
      std::uint64_t rows;
      // Entries fill the file's last rows * sizeof(Entry) bytes; the block bases, 8 bytes each,
      // one per block of BLOCK_ENTRIES rows, lie just before them.
      std::memcpy(&rows, bytes.data() + ROWS * 8, 8);
      // A negative k counts from the end: k = -1 gives rows - 1, the last row.
      const std::size_t row = static_cast<std::size_t>(k < 0 ? static_cast<std::int64_t>(rows) + k : k);
      // Rounds up: rows = BLOCK_ENTRIES + 1 gives two blocks, so the bases start 16 bytes before
      // the entries.
      const std::size_t blocks = (rows + BLOCK_ENTRIES - 1) / BLOCK_ENTRIES;
      char* entries = bytes.data() + bytes.size() - rows * sizeof(Entry);
      char* bases = entries - blocks * 8;
      const auto base_of = [&](std::size_t r) {
        std::uint64_t base;
        std::memcpy(&base, bases + r / BLOCK_ENTRIES * 8, 8);
        return base;
      };
      const auto span_of = [&](std::size_t r) {
        Entry entry;
        std::memcpy(&entry, entries + r * sizeof(Entry), sizeof entry);
        return unpack_entry(entry, base_of(r));
      };
      const MessageSpan before = span_of(row - 1);
      MessageSpan span = span_of(row);
      // The entry's offset from its block's base before the change.
      const std::uint64_t delta = span.start - base_of(row);
      change(span, before);
      std::uint64_t base = base_of(row);
      // A block's first entry keeps its offset, so moving its start moves the base instead: new
      // base = new start - delta; any other entry is packed again against the unchanged base.
      if (row % BLOCK_ENTRIES == 0) {
        base = span.start - delta;
        std::memcpy(bases + row / BLOCK_ENTRIES * 8, &base, 8);
      }
      const Entry packed = pack_entry(span, base);
      std::memcpy(entries + row * sizeof(Entry), &packed, sizeof packed);
    };
  };
  // The log rewritten with a byte taken out of a message at `from` and one put into a message
  // further on: the messages between move by a byte; the log keeps its size. With `same_time`, its
  // modification time is set back to what it was.
  const auto move_messages = [this](std::size_t from, bool same_time) {
    std::string log = content_;
    // One byte after the "58=" found at or past from is taken out, and an "x" is put after the
    // next "58=" at least 2,000 bytes further on.
    const std::size_t taken = log.find("58=", from) + 3;
    const std::size_t put = log.find("58=", taken + 2'000) + 3;
    log.insert(put, "x");
    log.erase(taken, 1);
    ASSERT_EQ(log.size(), content_.size());
    // The time is read before writing, so it can be put back or advanced by one second.
    const timespec modified = modified_of(log_path_);
    write_log(log);
    if (same_time) set_modified(log_path_, modified);
    else set_modified(log_path_, {modified.tv_sec + 1, modified.tv_nsec});
  };

  struct Damage {
    std::string name;
    std::function<void()> apply;
  };
  const std::vector<Damage> damages = {
      {"cut short", [&] { edit_kept([](std::string& b) { b.resize(b.size() / 2); }, false); }},
      {"emptied", [&] { edit_kept([](std::string& b) { b.clear(); }, false); }},
      {"a byte of an entry flipped", [&] { edit_kept([](std::string& b) { b[b.size() - sizeof(Entry)] ^= 1; }, false); }},
      {"its hash changed", [&] { edit_kept(add_to_word(CHECKSUM, 1), false); }},
      {"another format version", [&] { edit_kept(add_to_word(VERSION, 1), true); }},
      {"another size of entry", [&] { edit_kept(set_word(ENTRY_SIZE, sizeof(Entry) + 8), true); }},
      {"another byte order", [&] { edit_kept(set_word(ORDER_MARK, 0x0807060504030201), true); }},
      {"another log's (its path)", [&] { edit_kept([](std::string& b) { b[sizeof(std::uint64_t) * HEADER_WORDS + 1] ^= 1; }, true); }},
      {"a row more than it holds", [&] { edit_kept(add_to_word(ROWS, 1), true); }},
      {"an entry past the log", [&] { edit_kept(edit_entry(-1, [&](MessageSpan& e, const MessageSpan&) { e.start = content_.size(); }), true); }},
      {"an entry's MsgType longer than an entry tells", [&] {
         edit_kept(edit_entry(-1, [](MessageSpan& e, const MessageSpan&) { e.type_size = MessageSpan::TYPE_NOT_HELD + 1; }), true);
       }},
      {"an entry of a log without messages", [&] {
         edit_kept(edit_entry(-1, [](MessageSpan& e, const MessageSpan&) { e.flags |= MessageSpan::WHOLE_LOG; }), true);
       }},
      {"an entry before the one before it", [&] {
         // An equal start is treated here as out of order, so a kept file is read only when starts
         // rise strictly.
         edit_kept(edit_entry(-1, [](MessageSpan& e, const MessageSpan& before) { e.start = before.start; }), true);
       }},
      {"a block's first entry before the last one of the block before", [&] {
         // Row BLOCK_ENTRIES is the second block's first entry, so this moves that block's base
         // back to the previous block's last start.
         edit_kept(edit_entry(BLOCK_ENTRIES, [](MessageSpan& e, const MessageSpan& before) { e.start = before.start; }), true);
       }},
      {"an open end that follows no \"8=FIX\"", [&] { edit_kept(add_to_word(OPEN_START, 1), true); }},
      {"the log's size as kept changed", [&] { edit_kept(add_to_word(LOG_SIZE, 1), true); }},
      {"the log's time as kept changed", [&] { edit_kept(add_to_word(LOG_MODIFIED, 1), true); }},
      {"the log's inode as kept changed", [&] { edit_kept(add_to_word(LOG_INODE, 1), true); }},
      {"the log cut short", [&] { write_log(content_.substr(0, content_.size() - 10'000)); }},
      {"the log's middle rewritten, its size kept", [&] { move_messages(content_.size() / 2, false); }},
      {"the log's first block changed, its size and time kept", [&] { move_messages(1'000, true); }},
      {"the log's last block changed, its size and time kept", [&] { move_messages(content_.size() - 30'000, true); }},
      {"the log replaced by a copy", [&] {
         // Same content under the same name, but the rename gives the log a new inode.
         write_file(dir_ / "copy.log", content_);
         fs::rename(dir_ / "copy.log", log_path_);
       }},
      {"the log grown", [&] {
         std::ofstream(log_path_, std::ios::binary | std::ios::app) << APPENDED;
         content_ += APPENDED;
       }},
      {"the log grown after its last block changed", [&] {
         // A change inside the kept part and growth after it: both must be noticed, not only the
         // growth.
         move_messages(content_.size() - 30'000, true);
         std::ofstream(log_path_, std::ios::binary | std::ios::app) << APPENDED;
         content_ += APPENDED;
       }},
  };
  for (const Damage& damage : damages) {
    SCOPED_TRACE(damage.name);
    // Each damage starts from an empty cache and the generated log; the first open writes the kept
    // file that the damage then spoils.
    fs::remove_all(cache_);
    write_log(generated_log());
    open();
    damage.apply();
    const std::uint64_t damaged = inode_of(kept_file());

    // The second open must give the log's records and write a new file; the third must read that
    // file back unchanged.
    auto again = open();
    EXPECT_EQ(differs_from_log(*again), "");
    const std::uint64_t written = inode_of(kept_file());
    EXPECT_NE(written, damaged) << "written again";

    auto third = open();
    EXPECT_EQ(inode_of(kept_file()), written) << "the index written again is read back";
    EXPECT_EQ(differs_from_log(*third), "");
  }
}

TEST_F(KeptIndex, NothingIsKeptWithoutAFolderNorForALogThatIsNotOneFileReadToItsEnd) {
  // The user's cache as the window would find it: nothing may land there unless asked.
  const fs::path home = dir_ / "home";
  // HOME and XDG_CACHE_HOME point inside the test folder, so the user's real cache is never
  // touched.
  fs::create_directories(home);
  Environment environment;
  environment.set("XDG_CACHE_HOME", home.c_str());
  environment.set("HOME", home.c_str());
  // The user folder is tagwright/indexes under XDG_CACHE_HOME.
  ASSERT_EQ(user_kept_index_folder(), home / "tagwright" / "indexes");

  struct Case {
    std::string name;
    std::function<void()> open;
  };
  const auto options = [this] {
    LogIndexOptions o;
    o.kept_index_folder = cache_;
    return o;
  };
  const std::vector<Case> cases = {
      {"no folder given", [&] {
         // Opened with default options, which give no kept index folder.
         auto index = std::get<std::shared_ptr<LogIndex>>(LogIndex::open({log_path_.string()}));
         index->start();
         index->wait();
       }},
      {"two files", [&] {
         write_file(dir_ / "second.log", APPENDED);
         auto index = std::get<std::shared_ptr<LogIndex>>(
             LogIndex::open({log_path_.string(), (dir_ / "second.log").string()}, options()));
         index->start();
         index->wait();
       }},
      {"cancelled", [&] {
         // A log of about 20 MB, so cancel comes well before indexing reaches its end.
         write_log(test_support::engine_log({.bytes = 20'000'000}));
         auto index = std::get<std::shared_ptr<LogIndex>>(LogIndex::open({log_path_.string()}, options()));
         index->start();
         index->cancel();
         index->wait();
         ASSERT_LT(index->growth().bytes_indexed, content_.size()) << "stopped early";
       }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    c.open();
    // The cache folder must not even be made, and the home folder must stay empty.
    EXPECT_FALSE(fs::exists(cache_));
    EXPECT_TRUE(fs::is_empty(home));
  }
}

TEST(KeptIndexFolder, IsTheTagwrightFolderOfTheUsersCache) {
  struct Case {
    const char* cache;
    const char* home;
    std::optional<fs::path> folder;
  };
  // XDG_CACHE_HOME is used only when absolute; a relative, empty or unset one falls back to .cache
  // under HOME, and with neither set there is no folder.
  const std::vector<Case> cases = {
      {"/xdg/cache", "/home/ann", fs::path("/xdg/cache/tagwright/indexes")},
      {"relative/cache", "/home/ann", fs::path("/home/ann/.cache/tagwright/indexes")},
      {"", "/home/ann", fs::path("/home/ann/.cache/tagwright/indexes")},
      {nullptr, "/home/ann", fs::path("/home/ann/.cache/tagwright/indexes")},
      {nullptr, nullptr, std::nullopt},
  };
  Environment environment;
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.cache ? c.cache : "(unset)") + ", " + (c.home ? c.home : "(unset)"));
    // A null value unsets the variable, and Environment restores both at the end.
    environment.set("XDG_CACHE_HOME", c.cache);
    environment.set("HOME", c.home);
    EXPECT_EQ(user_kept_index_folder(), c.folder);
  }
}

TEST(KeptIndexPlace, NamesTheKeptFileByAHashOfTheLogsAbsolutePath) {
  char pattern[] = "/tmp/kept-place-test-XXXXXX";
  const fs::path dir = ::mkdtemp(pattern);
  write_file(dir / "venue.log", "8=FIX.4.4|35=0|10=000|\n");
  write_file(dir / "other.log", "8=FIX.4.4|35=0|10=000|\n");
  const auto place = kept_index_place("/cache", (dir / "venue.log").string());
  ASSERT_TRUE(place.has_value());
  EXPECT_EQ(place->log_path, (dir / "venue.log").string());
  EXPECT_EQ(place->file.parent_path(), fs::path("/cache"));
  // The file's name does not carry the log's name, only the hash.
  EXPECT_EQ(place->file.string().find("venue"), std::string::npos) << place->file;
  // 23 is the byte count of "8=FIX.4.4|35=0|10=000|\n": 10 + 5 + 7 + 1.
  EXPECT_EQ(place->stamp.size, 23u);
  // The same file named from elsewhere is the same log; another file another.
  const fs::path before = fs::current_path();
  // Relative names now resolve against dir; the old working folder is put back afterwards.
  fs::current_path(dir);
  // A name through "./" and "sub/.." gives the same kept file as the absolute name.
  EXPECT_EQ(kept_index_place("/cache", "./sub/../venue.log")->file, place->file);
  EXPECT_NE(kept_index_place("/cache", "other.log")->file, place->file);
  fs::current_path(before);
  // A missing file or a folder gives no place at all.
  EXPECT_FALSE(kept_index_place("/cache", (dir / "missing.log").string()).has_value());
  EXPECT_FALSE(kept_index_place("/cache", dir.string()).has_value()) << "a folder";
  fs::remove_all(dir);
}

// Figures from the reference XXH64, whose algorithm the hash follows.
TEST(ByteHash, GivesTheReferenceXxh64Figures) {
  struct Case {
    std::string bytes;
    std::uint64_t seed;
    std::uint64_t hash;
  };
  const std::vector<Case> cases = {
      {"", 0, 0xef46db3751d8e999},
      {"abc", 0, 0x44bc2cf5ad770999},
      {"Nobody inspects the spammish repetition", 0, 0xfbcea83c8a378bf1},
      {"8=FIX.4.4\x01" "9=65\x01" "35=A\x01" "49=ALGO\x01" "56=EXCH\x01" "34=1\x01" "52=20261216-09:00:00.000\x01"
       "98=0\x01" "108=30\x01" "10=012\x01",
       7, 0x4193e92bf54bb14c},
  };
  // Includes empty input and a seed other than 0.
  for (const Case& c : cases) EXPECT_EQ(hash_bytes(c.bytes, c.seed), c.hash) << c.bytes;
}

}  // namespace
}  // namespace tagwright::logstore
