#include "format/raw_text.h"

#include <gtest/gtest.h>

#include <string>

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
    EXPECT_EQ(raw_text(parse_message(c.chunk)), c.expected);
  }
}

TEST(RawText, AppendKeepsWhatIsAlreadyThere) {
  std::string out = "before\n";
  append_raw_text(out, parse_message("35=0"));
  EXPECT_EQ(out, "before\nHeartbeat:\n  MsgType(35) >> 0 [Heartbeat]");
}

}  // namespace
}  // namespace tagwright::format
