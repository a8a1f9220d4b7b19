// libFuzzer target for how tagwright-decode reads a log as it streams in blocks: by lines
// (messages, their prefixes, the other lines) and with a separator of its own.
//
// The first byte picks a separator and a block size; the rest is the log. Checks that reading it
// in blocks gives what reading it whole gives: the same messages with the same prefixes and the
// same count of other lines, and the same text with SOH between fields as log_lines::with_soh;
// and that every message begins with "8=FIX".

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "log_lines/line_messages.h"
#include "log_lines/separator.h"
#include "log_lines/separator_stream.h"

namespace {

void check(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "invariant broken: %s\n", what);
    std::abort();
  }
}

struct Lines {
  std::vector<std::pair<std::string, std::string>> messages;
  std::uint64_t other_lines = 0;
};

Lines read_lines(std::string_view log, std::size_t block) {
  Lines read;
  tagwright::log_lines::LineMessages lines([&](std::string_view text, std::string_view prefix) {
    read.messages.emplace_back(std::string(text), std::string(prefix));
  });
  for (std::size_t at = 0; at < log.size(); at += block) lines.add(log.substr(at, block));
  lines.finish();
  read.other_lines = lines.other_lines();
  return read;
}

std::string with_separator(std::string_view log, const std::string& separator, std::size_t block) {
  tagwright::log_lines::SeparatorStream stream(separator);
  std::string out;
  for (std::size_t at = 0; at < log.size(); at += block) stream.add(log.substr(at, block), out);
  stream.finish(out);
  return out;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size == 0) return 0;
  static const std::string SEPARATORS[] = {"<SOH>", ";", "\t", "\\001", "^^", " ", "<>", "[SOH]"};
  const std::string& separator = SEPARATORS[data[0] % std::size(SEPARATORS)];
  const std::size_t block = 1 + data[0] / std::size(SEPARATORS);
  const std::string_view log(reinterpret_cast<const char*>(data) + 1, size - 1);

  const Lines whole = read_lines(log, log.size() + 1);
  const Lines blocks = read_lines(log, block);
  check(whole.messages == blocks.messages, "the same messages whatever the blocks");
  check(whole.other_lines == blocks.other_lines, "the same other lines whatever the blocks");
  for (const auto& [text, prefix] : whole.messages) check(text.starts_with("8=FIX"), "a message begins with 8=FIX");

  check(with_separator(log, separator, block) == tagwright::log_lines::with_soh(log, separator),
        "the same text with SOH whatever the blocks");
  return 0;
}
