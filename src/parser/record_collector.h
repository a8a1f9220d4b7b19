#pragma once

#include <cstddef>
#include <string_view>
#include <vector>

#include "parser/fix_message.h"
#include "parser/message_builder.h"
#include "parser/record_arena.h"

namespace tagwright::parser::detail {

// Builds the records of one parse_messages call, in order, with their memory taken from
// few large regions: every record's fields and text from one arena sized for the log,
// and the vector of records grown to what the log so far says it will hold, advised
// for huge pages. What it returns is what building each chunk alone would give.
class RecordCollector {
 public:
  RecordCollector(std::size_t log_size, const dictionary::Vocabulary& vocabulary);
  RecordCollector(const RecordCollector&) = delete;
  RecordCollector& operator=(const RecordCollector&) = delete;
  // Gives back the arena's shares its records did not take.
  ~RecordCollector() { arena_.get()->return_stock(); }

  // Adds the record of `chunk`, which ends `log_position` bytes into the log. SOH bytes in the
  // chunk delimit its fields as "|" does (see MessageBuilder::build_log_chunk).
  void add(std::string_view chunk, std::size_t log_position);
  bool empty() const { return messages_.empty(); }
  std::vector<FixMessage> take() { return std::move(messages_); }

 private:
  void make_room(std::size_t log_position);

  std::size_t log_size_;
  ArenaRef arena_;
  MessageBuilder builder_;
  std::vector<FixMessage> messages_;
};

}  // namespace tagwright::parser::detail
