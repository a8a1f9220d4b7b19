// libFuzzer target for the reader of kept indexes, a file in the user's cache that anyone may
// have written.
//
// The input's first byte chooses what is read: the rest of the input as the whole file, or the
// sound kept index of a fixed log with the rest's bytes flipped into it (a position in two bytes,
// then a mask) and maybe cut short; whether the hash is made right again after the change (so
// that the reader's checks beyond it are reached), whether the log has grown since, and how many
// threads read it. Whatever the file, the reader
// refuses it or gives rows that lie inside the log, each of which reads and parses; the sound file
// untouched gives back the log's records.

#include <sys/mman.h>
#include <unistd.h>

#include <atomic>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <string_view>
#include <vector>

#include "engine_log.h"
#include "fixt_session.h"
#include "logstore/entry_store.h"
#include "logstore/kept_index.h"
#include "logstore/log_index.h"
#include "logstore/message_entry.h"
#include "parser/parse_message.h"
#include "parser/parse_messages.h"

namespace {

using namespace tagwright;
using namespace tagwright::logstore;

const std::string LOG_PATH = "/fuzz/engine.log";
const LogStamp STAMP_MODIFIED_INODE_DEVICE{0, 1, 2, 3};

const std::string& fixed_log() {
  static const std::string log = test_support::engine_log({.bytes = 3'000, .delimiter = '\x01', .line_prefix = true}) +
                                 std::string(test_support::FIX40_LOGON) + "\n" +
                                 std::string(test_support::ORDER_WITHOUT_TRANSACT_TIME) + "\n8=FIX.4.4|35=0|10=001|";
  return log;
}

const std::string& grown_log() {
  static const std::string log = fixed_log() + "\n8=FIX.4.4|35=1|112=T|10=002|\n";
  return log;
}

void fail(const char* why) {
  std::fprintf(stderr, "kept index reader: %s\n", why);
  std::abort();
}

// The kept index LogIndex writes for the fixed log, made as if the log lay at LOG_PATH with the
// fixed stamp.
std::string sound_kept_index() {
  char pattern[] = "/tmp/kept-index-fuzz-XXXXXX";
  const char* made = ::mkdtemp(pattern);
  if (made == nullptr) fail("no temporary folder");
  const std::filesystem::path dir = made;
  const std::string log_path = (dir / "engine.log").string();
  std::ofstream(log_path, std::ios::binary) << fixed_log();
  LogIndexOptions options;
  options.kept_index_folder = dir / "cache";
  auto index = std::get<std::shared_ptr<LogIndex>>(LogIndex::open({log_path}, options));
  index->start();
  index->wait();
  index.reset();
  std::string written;
  for (const auto& entry : std::filesystem::directory_iterator(dir / "cache")) {
    std::ifstream in(entry.path(), std::ios::binary);
    written.assign(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
  }
  std::filesystem::remove_all(dir);

  using namespace kept_format;
  const std::size_t header_bytes = HEADER_WORDS * sizeof(std::uint64_t);
  if (written.size() < header_bytes) fail("no kept index written");
  auto set_word = [&](Word word, std::uint64_t value) { std::memcpy(written.data() + word * 8, &value, 8); };
  set_word(LOG_MODIFIED, static_cast<std::uint64_t>(STAMP_MODIFIED_INODE_DEVICE.modified_ns));
  set_word(LOG_INODE, STAMP_MODIFIED_INODE_DEVICE.inode);
  set_word(LOG_DEVICE, STAMP_MODIFIED_INODE_DEVICE.device);
  set_word(PATH_BYTES, LOG_PATH.size());
  written = written.substr(0, header_bytes) + LOG_PATH + written.substr(header_bytes + log_path.size());
  seal_kept_index(written);
  return written;
}

// The bytes as a file of their own, in memory.
int memory_file(const std::string& bytes) {
  const int fd = ::memfd_create("kept-index", MFD_CLOEXEC);
  if (fd < 0 || ::write(fd, bytes.data(), bytes.size()) != static_cast<ssize_t>(bytes.size())) fail("no memory file");
  return fd;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return 0;
  static const std::string sound = sound_kept_index();
  const unsigned mode = data[0];
  const bool whole_file = mode & 1;
  const bool seal = mode & 2;
  const bool grown = mode & 4;
  const std::string_view rest(reinterpret_cast<const char*>(data + 1), size - 1);

  std::string file;
  if (whole_file) {
    file = std::string(rest);
  } else {
    file = sound;
    for (std::size_t k = 0; k + 2 < rest.size(); k += 3) {
      const std::size_t at = (static_cast<unsigned char>(rest[k]) << 8 | static_cast<unsigned char>(rest[k + 1])) % file.size();
      file[at] = static_cast<char>(file[at] ^ rest[k + 2]);
    }
    if (mode & 8) file.resize(file.size() * ((mode >> 4) & 7) / 8);
  }
  if (seal) seal_kept_index(file);

  const std::string& log = grown ? grown_log() : fixed_log();
  LogStamp stamp = STAMP_MODIFIED_INODE_DEVICE;
  stamp.size = log.size();
  const KeptIndexPlace place{"/fuzz/cache/kept.index", LOG_PATH, stamp};
  const ReadLog read_log = [&](std::uint64_t from, std::uint64_t count) {
    return from >= log.size() ? std::string() : log.substr(from, count);
  };
  const std::atomic<bool> cancel{false};
  const int fd = memory_file(file);
  KeptRead read = read_kept_index(fd, place, read_log, {cancel, 1u + (mode >> 7), {}});
  ::close(fd);

  const bool untouched = file == sound;
  const KeptVerdict wanted = grown ? KeptVerdict::grown : KeptVerdict::same;
  if (untouched && read.verdict != wanted) fail("the sound file was refused");
  if (read.verdict != KeptVerdict::same && read.verdict != KeptVerdict::grown) return 0;

  // Every row reads from inside the log and parses; those of the sound file are the log's records.
  const std::vector<parser::FixMessage> records = parser::parse_messages(log);
  std::unique_ptr<PieceScanner> follower = open_piece_scanner(read.rows);
  EntryStore store;
  store.add_long_sizes(read.rows.long_sizes);
  const std::size_t rows = read.rows.rows.rows;
  store.commit(std::move(read.rows.rows));
  for (std::size_t i = 0; i < rows; ++i) {
    dictionary::ApplVerCode code = dictionary::ApplVerCode::none;
    const MessageSpan span = store.entry(i, nullptr, &code);
    if (span.start > log.size() || span.size > log.size() - span.start) fail("a row past the log");
    const std::string chunk = chunk_text(read_log(span.start, span.size), span.flags);
    const parser::FixMessage record = parser::parse_message(chunk, dictionary::built_in_vocabulary(), code);
    if (untouched && (i >= records.size() || record.fields.source() != records[i].fields.source())) {
      fail("the sound file's rows are not the log's records");
    }
  }
  std::size_t pieces = 0;
  follower->set_on_piece([&](const Piece&) { ++pieces; });
  follower->append(std::string_view(log).substr(std::min<std::uint64_t>(follower->end(), log.size())));
  follower->finish();
  if (untouched && rows + pieces != records.size()) fail("the log's end is not read on from where the rows end");
  return 0;
}
