// libFuzzer target for the file index.
//
// The input's first two bytes choose how the rest (the log) is laid out and read: where it is cut
// into up to three files, how many threads index it and how many bytes are read at a time. The
// index's rows (record, text, MsgType, order ids) must equal parse_messages on the same bytes, with
// the built-in names and again once named by the standard dictionaries (where a FIXT Logon's
// DefaultApplVerID names the rows after it).

#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <string>
#include <string_view>
#include <vector>

#include "dictionary/vocabulary.h"
#include "logstore/log_index.h"
#include "parser/parse_messages.h"
#include "rows_check.h"

namespace {

// A directory of this process's own for the files.
const std::string& directory() {
  static const std::string path = [] {
    char pattern[] = "/tmp/log-index-fuzz-XXXXXX";
    const char* made = ::mkdtemp(pattern);
    if (made == nullptr) std::abort();
    return std::string(made);
  }();
  return path;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  const unsigned layout = data[0];
  const unsigned reading = data[1];
  const std::string_view log(reinterpret_cast<const char*>(data + 2), size - 2);

  // Up to three files: cut points taken from the layout byte, in order.
  std::size_t first = log.empty() ? 0 : (layout & 0x0F) * log.size() / 15;
  std::size_t second = first + (log.size() - first) * (layout >> 4) / 15;
  std::vector<std::string> names;
  const std::size_t cuts[] = {0, first, second, log.size()};
  for (int k = 0; k < 3; ++k) {
    names.push_back(directory() + "/" + std::to_string(k));
    std::ofstream(names.back(), std::ios::binary | std::ios::trunc)
        .write(log.data() + cuts[k], static_cast<std::streamsize>(cuts[k + 1] - cuts[k]));
  }

  tagwright::logstore::LogIndexOptions options;
  options.threads = 1 + (reading & 1);
  options.min_part_bytes = 1;
  options.read_block = 1 + (reading >> 1);
  options.still_time = std::chrono::milliseconds(0);
  auto opened = tagwright::logstore::LogIndex::open(names, options);
  auto index = std::get<std::shared_ptr<tagwright::logstore::LogIndex>>(opened);
  index->start();
  index->wait();

  static const auto& standard = tagwright::dictionary::make_vocabulary(tagwright::dictionary::DictionaryMode::standard);
  for (const tagwright::dictionary::Vocabulary* vocabulary : {&tagwright::dictionary::built_in_vocabulary(), &standard}) {
    index->set_vocabulary(*vocabulary);
    const std::string difference =
        tagwright::test_support::first_difference(*index, tagwright::parser::parse_messages(log, *vocabulary));
    if (!difference.empty()) {
      std::fprintf(stderr, "index differs from parse_messages (%s): %s\n",
                   vocabulary == &standard ? "standard dictionaries" : "built-in names", difference.c_str());
      std::abort();
    }
  }
  return 0;
}
