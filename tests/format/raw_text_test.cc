/*
 * Tests raw_text, append_raw_text and shown_raw_text. Each writes a label line ending in a colon,
 * then each field indented two spaces as name(tag) >> value. The value's description follows in
 * brackets when one is known. Cases cover unknown and empty tags, empty values, repeated tags and
 * odd bytes. The last test checks that only the shown form shortens long tags and values.
 */
#include "format/raw_text.h"

#include <gtest/gtest.h>

#include <string>

#include "format/shown_text.h"
#include "parser/parse_message.h"

namespace tagwright::format {
namespace {

using parser::parse_message;

TEST(RawText, WritesTheLabelThenOneLinePerField) {
  struct Case {
    std::string name;
    std::string chunk;
    std::string expected;
  };
  const Case cases[] = {
      {"named, described and unknown fields", "35=D|11=ABC|9999=x",
       "NewOrderSingle:\n"
       "  MsgType(35) >> D [NewOrderSingle]\n"
       "  ClOrdID(11) >> ABC\n"
       "  9999 >> x"},
      {"an execution label", "8=FIX.4.2|35=8|150=2|39=2",
       "ER FILL:\n"
       "  BeginString(8) >> FIX.4.2\n"
       "  MsgType(35) >> 8 [ExecutionReport]\n"
       "  ExecType(150) >> 2 [Fill (deprecated)]\n"
       "  OrdStatus(39) >> 2 [Filled]"},
      {"no label", "8=FIX.4.2|49=X", ":\n  BeginString(8) >> FIX.4.2\n  SenderCompID(49) >> X"},
      {"no fields", "garbage", ":"},
      {"an empty value keeps the separator's blank", "58=", ":\n  Text(58) >> "},
      {"an empty tag", "=X", ":\n   >> X"},
      {"an unknown message type is described", "35=ZZ", "Unknown:\n  MsgType(35) >> ZZ [Unknown]"},
      {"a side not listed gets no brackets", "54=Z", ":\n  Side(54) >> Z"},
      {"repeated tags all appear", "49=A|49=B", ":\n  SenderCompID(49) >> A\n  SenderCompID(49) >> B"},
      {"inner blanks and odd bytes are kept", "58=a  b\t>> [x]|00=\xFF",
       ":\n  Text(58) >> a  b\t>> [x]\n  00 >> \xFF"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // The chunks separate fields with '|', and any piece without '=' is dropped, which is why
    // "garbage" gives only the label line.
    EXPECT_EQ(raw_text(parse_message(c.chunk)), c.expected);
  }
}

TEST(RawText, AppendKeepsWhatIsAlreadyThere) {
  std::string out = "before\n";
  // No newline is added before the label, so the caller's text stays as it was and the label
  // follows right after it.
  append_raw_text(out, parse_message("35=0"));
  EXPECT_EQ(out, "before\nHeartbeat:\n  MsgType(35) >> 0 [Heartbeat]");
}

// The Raw Text view: each long text of the message cut at SHOWN_CHARACTERS with its note, the
// rest of the message as raw_text writes it; raw_text itself (what Copy copies) stays whole.
TEST(RawText, TheShownTextCutsEachLongValueAndRawTextKeepsItWhole) {
  // 25,000 extra characters exercise the thousands separator in the note, and the long tag shows
  // that tags are cut as well as values.
  const std::string long_text(SHOWN_CHARACTERS + 25'000, 'x');
  const std::string long_tag(SHOWN_CHARACTERS + 3, '7');
  const auto message = parse_message("35=D|58=" + long_text + "|" + long_tag + "=v|55=MSFT");
  // The note after the ellipsis counts only the characters left out.
  const std::string cut_text = std::string(SHOWN_CHARACTERS, 'x') + "\u2026 25,000 more characters";
  const std::string cut_tag = std::string(SHOWN_CHARACTERS, '7') + "\u2026 3 more characters";
  EXPECT_EQ(shown_raw_text(message), "NewOrderSingle:\n  MsgType(35) >> D [NewOrderSingle]\n  Text(58) >> " + cut_text +
                                         "\n  " + cut_tag + " >> v\n  Symbol(55) >> MSFT");
  EXPECT_EQ(raw_text(message), "NewOrderSingle:\n  MsgType(35) >> D [NewOrderSingle]\n  Text(58) >> " + long_text +
                                   "\n  " + long_tag + " >> v\n  Symbol(55) >> MSFT");
  // A value exactly SHOWN_CHARACTERS long is not cut, so both forms match.
  const auto short_message = parse_message("35=D|58=" + std::string(SHOWN_CHARACTERS, 'y'));
  EXPECT_EQ(shown_raw_text(short_message), raw_text(short_message));
}

}  // namespace
}  // namespace tagwright::format
