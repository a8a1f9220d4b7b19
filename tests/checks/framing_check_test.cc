#include "checks/framing_check.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "parser/parse_messages.h"

namespace tagwright::checks {
namespace {

constexpr char SOH = '\x01';

// The message as sent: every "|" of `readable` an SOH.
std::string with_soh(std::string_view readable) {
  std::string text(readable);
  for (char& c : text) {
    if (c == '|') c = SOH;
  }
  return text;
}

// What FIX says the BodyLength and CheckSum of a message sent as `sent` (SOH between fields)
// are, worked out on the bytes as sent rather than on the parser's text.
struct Sent {
  std::string body_length;
  std::string check_sum;
};
Sent as_sent(const std::string& sent) {
  const std::size_t check_sum_at = sent.find(std::string(1, SOH) + "10=") + 1;
  const std::size_t body_at = sent.find(SOH, sent.find("9=")) + 1;
  unsigned sum = 0;
  for (std::size_t i = 0; i < check_sum_at; ++i) sum += static_cast<unsigned char>(sent[i]);
  char digits[4];
  std::snprintf(digits, sizeof digits, "%03u", sum % 256);
  return {std::to_string(check_sum_at - body_at), digits};
}

// `body` (MsgType onwards, SOH between fields) framed by a BeginString, the right BodyLength and
// the right CheckSum.
std::string framed(std::string_view body) {
  std::string head = "8=FIX.4.4" + std::string(1, SOH) + "9=" + std::to_string(body.size() + 1) + SOH;
  std::string message = head + std::string(body) + SOH + "10=000" + SOH;
  return head + std::string(body) + SOH + "10=" + as_sent(message).check_sum + SOH;
}

FramingCheck checked(const std::string& log) {
  std::vector<parser::FixMessage> messages = parser::parse_messages(log);
  EXPECT_EQ(messages.size(), 1u);
  return check_framing(messages.at(0).fields);
}

// Logon and execution report from well-known examples, and a NewOrderSingle, with the values
// their senders wrote.
constexpr std::string_view LOGON = "8=FIX.4.2|9=65|35=A|49=SERVER|56=CLIENT|34=177|52=20090107-18:15:16|98=0|108=30|10=062|";
constexpr std::string_view EXECUTION_REPORT =
    "8=FIX.4.2|9=178|35=8|49=PHLX|56=PERS|52=20071123-05:30:00.000|11=ATOMNOCCC9990900|20=3|150=E|39=E|"
    "55=MSFT|167=CS|54=1|38=15|40=2|44=15|58=PHLX EQUITY TESTING|59=0|47=C|32=0|31=0|151=15|14=0|6=0|10=128|";
constexpr std::string_view NEW_ORDER =
    "8=FIX.4.4|9=122|35=D|34=215|49=CLIENT12|52=20100225-19:41:57.316|56=B|1=Marcel|11=13346|21=1|40=2|"
    "44=5|54=1|59=0|60=20100225-19:39:52.020|10=072|";

TEST(FramingCheck, RealMessagesSentWithSohPass) {
  struct Case {
    std::string_view readable;
    Sent stated;
  };
  const Case cases[] = {{LOGON, {"65", "062"}}, {EXECUTION_REPORT, {"178", "128"}}, {NEW_ORDER, {"122", "072"}}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.readable);
    const std::string sent = with_soh(c.readable);
    const Sent worked_out = as_sent(sent);
    ASSERT_EQ(worked_out.body_length, c.stated.body_length);
    ASSERT_EQ(worked_out.check_sum, c.stated.check_sum);
    // The same whether the log has SOH, "|" or "^A" between fields.
    for (const std::string& log : {sent, std::string(c.readable), std::string("  ") + std::string(c.readable) + "\n"}) {
      const FramingCheck check = checked(log);
      EXPECT_FALSE(check.failed());
      EXPECT_EQ(check.body_length, std::nullopt);
      EXPECT_EQ(check.check_sum, std::nullopt);
    }
  }
}

TEST(FramingCheck, WrongValuesGiveTheRightOnes) {
  struct Case {
    const char* name;
    std::string sent;
    std::optional<WrongValue> body_length;
    std::optional<WrongValue> check_sum;
  };
  // A wrong BodyLength changes the sum too.
  const std::string short_length = with_soh("8=FIX.4.2|9=60|35=A|49=SERVER|56=CLIENT|34=177|52=20090107-18:15:16|98=0|108=30|10=062|");
  const std::string extra_field = with_soh("8=FIX.4.2|9=65|35=A|49=SERVER|56=CLIENT|34=177|52=20090107-18:15:16|98=0|108=30|58=x|10=062|");
  const Case cases[] = {
      {"check sum off by one", with_soh("8=FIX.4.2|9=65|35=A|49=SERVER|56=CLIENT|34=177|52=20090107-18:15:16|98=0|108=30|10=063|"),
       std::nullopt, WrongValue{9, "062"}},
      {"check sum not a number", with_soh("8=FIX.4.2|9=65|35=A|49=SERVER|56=CLIENT|34=177|52=20090107-18:15:16|98=0|108=30|10=abc|"),
       std::nullopt, WrongValue{9, "062"}},
      {"empty check sum", with_soh("8=FIX.4.2|9=65|35=A|49=SERVER|56=CLIENT|34=177|52=20090107-18:15:16|98=0|108=30|10=|"),
       std::nullopt, WrongValue{9, "062"}},
      {"body length short", short_length, WrongValue{1, "65"}, WrongValue{9, as_sent(short_length).check_sum}},
      {"field added", extra_field, WrongValue{1, as_sent(extra_field).body_length},
       WrongValue{10, as_sent(extra_field).check_sum}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const FramingCheck check = checked(c.sent);
    EXPECT_TRUE(check.failed());
    EXPECT_FALSE(check.lacks_body_length);
    EXPECT_FALSE(check.lacks_check_sum);
    EXPECT_EQ(check.body_length, c.body_length);
    EXPECT_EQ(check.check_sum, c.check_sum);
  }
  EXPECT_EQ(as_sent(extra_field).body_length, "70");
}

TEST(FramingCheck, BarInsideAValueCountsAsItself) {
  // Sent with SOH between fields, a "|" inside Text is a byte of the value: the parser cuts the
  // field there, yet the check counts it as "|", not as SOH.
  for (std::string_view text : {"a|b", "a| 1", "a|", "|", "x||y"}) {
    SCOPED_TRACE(text);
    const std::string sent = framed("35=D" + std::string(1, SOH) + "58=" + std::string(text) + SOH + "55=IBM");
    EXPECT_FALSE(checked(sent).failed());
  }
}

TEST(FramingCheck, MissingFields) {
  struct Case {
    const char* name;
    std::string_view readable;
    bool lacks_body_length;
    bool lacks_check_sum;
    std::optional<WrongValue> check_sum;
  };
  const Case cases[] = {
      {"no check sum", "8=FIX.4.2|9=5|35=0|", false, true, std::nullopt},
      {"no body length", "8=FIX.4.2|35=0|10=000|", true, false, WrongValue{2, "245"}},
      {"check sum before the body length", "8=FIX.4.2|10=000|9=5|35=0|", true, false, WrongValue{1, "031"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const FramingCheck check = checked(with_soh(c.readable));
    EXPECT_TRUE(check.failed());
    EXPECT_EQ(check.lacks_body_length, c.lacks_body_length);
    EXPECT_EQ(check.lacks_check_sum, c.lacks_check_sum);
    EXPECT_EQ(check.body_length, std::nullopt);
    EXPECT_EQ(check.check_sum, c.check_sum);
  }
  // The sums of "8=FIX.4.2", SOH, "35=0", SOH and of "8=FIX.4.2", SOH: what the cases above expect.
  EXPECT_EQ(as_sent(with_soh("8=FIX.4.2|35=0|10=000|")).check_sum, "245");
  EXPECT_EQ(as_sent(with_soh("8=FIX.4.2|10=000|")).check_sum, "031");
}

TEST(FramingCheck, CheckSumOfTextCountsFieldSeparatorsAsSoh) {
  EXPECT_EQ(check_sum_of(LOGON.substr(0, LOGON.find("10="))), "062");
  EXPECT_EQ(check_sum_of("58=a|b|"), as_sent(std::string("58=a|b") + SOH + "10=").check_sum);
  EXPECT_EQ(check_sum_of(""), "000");
}

}  // namespace
}  // namespace tagwright::checks
