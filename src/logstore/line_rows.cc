/*
 * Reads log text as lines that hold messages. LineMessages hands each message it finds, with its
 * prefix, to a callback that trims it into a chunk and parses it. read_log_lines feeds a log from
 * memory in 1 MiB slices. count_other_lines feeds files in 4 MiB blocks only to count the lines
 * without a message. Both call finish after the last add, before reading other_lines.
 */
#include "logstore/line_rows.h"

#include <algorithm>
#include <fstream>

#include "log_lines/line_messages.h"
#include "logstore/message_entry.h"
#include "parser/log_cuts.h"
#include "parser/message_parser.h"
#include "parser/whitespace.h"

namespace tagwright::logstore {

namespace {

// Bytes handed to the line reader between two questions to `progress`.
constexpr std::size_t PROGRESS_STEP = 1 << 20;

}  // namespace

void line_chunk_into(std::string_view message, std::string& chunk) {
  // Drops the leading "8=FIX", then trims whitespace such as the line break. The result overwrites
  // `chunk`, so its buffer is reused.
  chunk_text_into(parser::trim_whitespace(message.substr(parser::MESSAGE_BEGIN.size())), 0, chunk);
}

LineRead read_log_lines(std::string_view log, const dictionary::Vocabulary& vocabulary,
                        const std::function<bool(std::size_t)>& progress) {
  LineRead read;
  parser::MessageParser parser(vocabulary);
  std::string chunk;
  log_lines::LineMessages lines([&](std::string_view message, std::string_view prefix) {
    line_chunk_into(message, chunk);
    read.messages.push_back(parser.parse(chunk));
    read.prefixes.emplace_back(prefix);
  });
  // For a 2.5 MiB log, progress is asked at 0, 1 MiB and 2 MiB, and the last slice is 0.5 MiB.
  for (std::size_t at = 0; at < log.size(); at += PROGRESS_STEP) {
    if (progress && !progress(at)) break;
    lines.add(log.substr(at, std::min(PROGRESS_STEP, log.size() - at)));
  }
  // Still runs after progress stopped the reading, so the messages fed so far are returned.
  lines.finish();
  read.other_lines = lines.other_lines();
  return read;
}

std::optional<std::uint64_t> count_other_lines(const std::vector<std::string>& files,
                                               const std::atomic<bool>& cancel) {
  // One reader spans all files, so a line split across two files counts once.
  log_lines::LineMessages lines([](std::string_view, std::string_view) {});
  std::vector<char> block(4 << 20);
  for (const std::string& file : files) {
    std::ifstream in(file, std::ios::binary);
    // A file that cannot be opened is skipped. The last, short read still hands on its gcount
    // bytes before the loop ends.
    while (in) {
      if (cancel.load()) return std::nullopt;
      in.read(block.data(), static_cast<std::streamsize>(block.size()));
      lines.add(std::string_view(block.data(), static_cast<std::size_t>(in.gcount())));
    }
  }
  lines.finish();
  return lines.other_lines();
}

}  // namespace tagwright::logstore
