#pragma once

// A log read by lines, as engines write them (a line per message, a prefix before its "8=FIX"):
// the records and their prefixes. The decoder's --lines and the window's "Read log lines" both
// read through here, so that the same text gives the same records.

#include <atomic>
#include <cstdint>
#include <optional>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "dictionary/vocabulary.h"
#include "parser/fix_message.h"

namespace tagwright::logstore {

// The chunk parse_message reads for a message found on a log line (its "8=FIX" to the end of its
// last line, as log_lines::LineMessages hands it over): the chunk the index's scanner would cut,
// its line break trimmed. Into `chunk`, which keeps its room for the next.
void line_chunk_into(std::string_view message, std::string& chunk);

struct LineRead {
  std::vector<parser::FixMessage> messages;
  std::vector<std::string> prefixes;  // one per message
  std::uint64_t other_lines = 0;      // lines that held no message (log_lines::LineMessages)
};

// Reads a whole log by lines, naming its fields with `vocabulary`. `progress(bytes read)` is
// asked now and then; false stops the reading (what was read so far is returned).
LineRead read_log_lines(std::string_view log, const dictionary::Vocabulary& vocabulary,
                        const std::function<bool(std::size_t)>& progress = {});

// How many lines of the log in `files` (read in order as one) hold no message, as
// read_log_lines counts them, reading them a block at a time; none once `cancel` is raised.
std::optional<std::uint64_t> count_other_lines(const std::vector<std::string>& files,
                                               const std::atomic<bool>& cancel);

}  // namespace tagwright::logstore
