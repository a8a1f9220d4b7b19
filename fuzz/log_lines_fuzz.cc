// libFuzzer target for what reads the text around messages: line prefixes (a time stamp and a
// direction), separator detection, and the session rules over the messages of any text.
//
// Checks that a time stamp read is a piece of the prefix, that a separator found occurs in the
// text and reading with it gives the text back where it stands for nothing, and that every row a
// session summary names is a row of the log.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "format/summary_json.h"
#include "format/summary_text.h"
#include "log_lines/line_prefix.h"
#include "log_lines/separator.h"
#include "parser/parse_messages.h"
#include "session/session_analyzer.h"

namespace {

void check(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "invariant broken: %s\n", what);
    std::abort();
  }
}

void check_row(tagwright::session::Row row, std::size_t rows, const char* what) { check(row < rows, what); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  using namespace tagwright;
  const std::string_view text(reinterpret_cast<const char*>(data), size);

  const log_lines::LinePrefix prefix = log_lines::read_line_prefix(text);
  if (!prefix.received.empty()) {
    check(prefix.received.data() >= text.data() && prefix.received.data() + prefix.received.size() <= text.data() + size,
          "the time stamp is a piece of the prefix");
    check(prefix.received_ns.has_value(), "a time stamp read has a time");
  }

  if (const std::optional<std::string> separator = log_lines::detect_separator(text)) {
    check(!separator->empty() && text.find(*separator) != std::string_view::npos, "the separator is in the text");
    const std::string soh = log_lines::with_soh(text, *separator);
    check(soh.size() <= text.size(), "reading with a separator never lengthens the text");
  }
  check(log_lines::with_soh(text, "\x02\x03\x04") == text || text.find("\x02\x03\x04") != std::string_view::npos,
        "a separator the text lacks changes nothing");

  const std::vector<parser::FixMessage> messages = parser::parse_messages(text);
  session::SessionAnalyzer analyzer;
  for (std::size_t row = 0; row < messages.size(); ++row) analyzer.add(row, messages[row]);
  const session::SessionSummary summary = analyzer.finish();
  check(summary.messages == messages.size(), "every message is counted");
  for (const session::Session& session : summary.sessions) {
    for (const session::Stream& stream : session.streams) {
      for (const session::Gap& gap : stream.gaps) {
        check_row(gap.row, messages.size(), "a gap's row");
        check(gap.expected < gap.received, "a gap is a range");
      }
      for (const session::TooLow& low : stream.too_low) check(low.received < low.expected, "too low is lower");
    }
  }
  for (const session::Reject& reject : summary.rejects) {
    check_row(reject.row, messages.size(), "a reject's row");
    if (reject.refers_to) check(*reject.refers_to < reject.row, "a reject refers to an earlier message");
  }
  (void)format::summary_json(summary);
  (void)format::summary_text(summary);
  return 0;
}
