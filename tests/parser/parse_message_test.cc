/*
 * Checks parse_message end to end: how a chunk splits into fields at bar delimiters and at each
 * piece's first equals sign, and the tag names and value descriptions attached. It also checks the
 * summary members, such as time, parties, order details and label, which are filled from the last
 * occurrence of each tag. Later tests push sizes with huge values, a million empty pieces, a
 * hundred thousand fields, multi-MiB texts that are searched rather than marked, and texts around
 * the 64 KiB limit of compact records, compared with wide records.
 */
#include "parser/parse_message.h"

#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "parser/message_builder.h"

namespace tagwright::parser {
namespace {

// Copies the fields out so that whole lists can be compared with EXPECT_EQ against FixField
// initializers.
std::vector<FixField> fields_of(const FixMessage& message) {
  return std::vector<FixField>(message.fields.begin(), message.fields.end());
}

TEST(ParseMessage, ReadsEveryFieldWithItsNameAndDescription) {
  FixMessage m =
      parse_message("8=FIX.4.1|9=61|35=A|34=1|49=EXEC|52=20121105-23:24:06|56=BANZAI|98=0|108=30|10=003|");
  std::vector<FixField> expected = {
      {"8", "FIX.4.1", "BeginString", ""},      {"9", "61", "BodyLength", ""},
      {"35", "A", "MsgType", "Logon"},          {"34", "1", "MsgSeqNum", ""},
      {"49", "EXEC", "SenderCompID", ""},       {"52", "20121105-23:24:06", "SendingTime", ""},
      {"56", "BANZAI", "TargetCompID", ""},     {"98", "0", "EncryptMethod", "NONE OTHER"},
      {"108", "30", "HeartBtInt", ""},          {"10", "003", "CheckSum", ""},
  };
  EXPECT_EQ(fields_of(m), expected);
  EXPECT_EQ(m.msg_type, "A");
  EXPECT_EQ(m.label, "Logon");
  EXPECT_EQ(m.sender, "EXEC");
  EXPECT_EQ(m.target, "BANZAI");
  // time holds only the part of tag 52 after its first dash.
  EXPECT_EQ(m.time, "23:24:06");
  // Summary members whose tags are absent stay empty.
  EXPECT_EQ(m.client_order_id, "");
  EXPECT_EQ(m.side, "");
  EXPECT_EQ(m.order_qty, "");
  EXPECT_EQ(m.symbol, "");
  EXPECT_EQ(m.text, "");
}

TEST(ParseMessage, FillsTheOrderSummary) {
  FixMessage m = parse_message(
      "8=FIX.4.1|9=103|35=D|34=3|49=BANZAI|52=20121105-23:24:42|56=EXEC|11=1352157882577|21=1|38=10000|40=1|54=1|"
      "55=MSFT|59=0|58=first order|10=062|");
  EXPECT_EQ(m.label, "NewOrderSingle");
  EXPECT_EQ(m.client_order_id, "1352157882577");
  EXPECT_EQ(m.side, "BUY");
  EXPECT_EQ(m.order_qty, "10000");
  EXPECT_EQ(m.symbol, "MSFT");
  EXPECT_EQ(m.text, "first order");
  std::vector<std::string_view> descriptions;
  for (const FixField& f : m.fields) {
    if (f.tag == "21" || f.tag == "40" || f.tag == "54" || f.tag == "59") descriptions.push_back(f.value_description);
  }
  // Descriptions come from each tag's own table: tag 54 with value 1 reads BUY, as the side member
  // does.
  EXPECT_EQ(descriptions, (std::vector<std::string_view>{"Automated execution, no intervention", "Market", "BUY", "DAY"}));
}

TEST(ParseMessage, SplitsPiecesAtDelimitersAndTheFirstEquals) {
  struct Case {
    std::string_view chunk;
    std::vector<FixField> expected;
  };
  // A piece with no equals sign is dropped, as are empty or blank pieces. The tag is everything
  // before the first equals sign, even when that is empty, and the rest, further equals signs
  // included, is the value. Bytes trimmed from a piece's ends are not trimmed around the equals
  // sign, as ' 49 = X ' shows. Tag names match only exactly, so 035 and '49 ' are Unknown, and NUL
  // or high bytes pass through as they are.
  const Case cases[] = {
      {"8=FIX.4.1|garbage|35=0|", {{"8", "FIX.4.1", "BeginString", ""}, {"35", "0", "MsgType", "Heartbeat"}}},
      {"8=FIX||| |\t\n|35=0||", {{"8", "FIX", "BeginString", ""}, {"35", "0", "MsgType", "Heartbeat"}}},
      {"=X", {{"", "X", "Unknown", ""}}},
      {"58=", {{"58", "", "Text", ""}}},
      {"=", {{"", "", "Unknown", ""}}},
      {"58=a=b", {{"58", "a=b", "Text", ""}}},
      {" 49 = X ", {{"49 ", " X", "Unknown", ""}}},
      {"\xC2\xA0" "49=X\xE3\x80\x80|", {{"49", "X", "SenderCompID", ""}}},
      {"035=D", {{"035", "D", "Unknown", ""}}},
      {"54=Z|39=2|150=2", {{"54", "Z", "Side", ""}, {"39", "2", "OrdStatus", "Filled"},
                           {"150", "2", "ExecType", "Fill (deprecated)"}}},
      {"35=ZZ", {{"35", "ZZ", "MsgType", "Unknown"}}},
      {"9=999|10=000", {{"9", "999", "BodyLength", ""}, {"10", "000", "CheckSum", ""}}},
      {std::string_view("58=a\0b|\xFF=\xFE", 10), {{"58", std::string_view("a\0b", 3), "Text", ""},
                                                   {"\xFF", "\xFE", "Unknown", ""}}},
      {"", {}},
      {"no fields here", {}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(testing::PrintToString(std::string(c.chunk)));
    EXPECT_EQ(fields_of(parse_message(c.chunk)), c.expected);
  }
}

// A later 54 replaces an earlier one even when its value has no description, which leaves side
// empty. Only an exact 49 fills sender, and only tag 52 fills time, not 60 or 122.
TEST(ParseMessage, SummaryMembersTakeTheLastOccurrenceOfTheirTag) {
  using Member = std::string_view FixMessage::*;
  struct Case {
    std::string_view chunk;
    Member member;
    std::string_view expected;
  };
  const Case cases[] = {
      {"49=A|49=B", &FixMessage::sender, "B"},
      {"56=A|56=B", &FixMessage::target, "B"},
      {"11=A|11=", &FixMessage::client_order_id, ""},
      {"38=1|38=2", &FixMessage::order_qty, "2"},
      {"55=A|55=B", &FixMessage::symbol, "B"},
      {"58=A|58=", &FixMessage::text, ""},
      {"58=A|58=a=b", &FixMessage::text, "a=b"},
      {"35=A|35=D", &FixMessage::msg_type, "D"},
      {"35=ZZ", &FixMessage::msg_type, "ZZ"},
      {"52=20121105-23:24:06|52=20121106-01:02:03", &FixMessage::time, "01:02:03"},
      {"52=23:24:06", &FixMessage::time, "23:24:06"},
      {"54=2|54=1", &FixMessage::side, "BUY"},
      {"54=1|54=Z", &FixMessage::side, ""},
      {"54=9", &FixMessage::side, "CROSS SHORT"},
      {" 49 = X ", &FixMessage::sender, ""},
      {"049=X", &FixMessage::sender, ""},
      {"60=20121105-23:24:06", &FixMessage::time, ""},
      {"122=20121105-23:24:06", &FixMessage::time, ""},
      {"8=FIX.4.1|9=1", &FixMessage::text, ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.chunk));
    EXPECT_EQ(parse_message(c.chunk).*c.member, c.expected);
  }
}

TEST(ParseMessage, LabelIsDecidedByTheLastMsgTypeOrListedExecType) {
  struct Case {
    std::string_view chunk;
    std::string_view expected;
  };
  // Whichever comes last wins between 35 and a 150 with a listed code: 150=2 after 35=8 gives ER
  // FILL, but 35=8 after 150=2 gives ExecutionReport. An unlisted 150 such as 0 changes nothing,
  // so 35=8|150=2|150=0 stays ER FILL, and 150=0 with no 35 leaves the label empty.
  const Case cases[] = {
      {"35=8|150=2", "ER FILL"},
      {"35=8|150=F", "ER FILL"},
      {"35=8|150=1", "ER PARTIAL"},
      {"35=8|150=4", "ER CANCELED"},
      {"35=8|150=C", "ER CANCELED"},
      {"35=8|150=8", "Reject"},
      {"35=8|150=0", "ExecutionReport"},
      {"150=2|35=8", "ExecutionReport"},
      {"35=D|150=2", "ER FILL"},
      {"150=2", "ER FILL"},
      {"150=0", ""},
      {"35=ZZ", "Unknown"},
      {"35=", "Unknown"},
      {"35=8|150=2|150=0", "ER FILL"},
      {"35=8|150=2|150=4", "ER CANCELED"},
      {"35=3", "Reject"},
      {"0150=2|35 =8", ""},
      {"8=FIX.4.1|9=61", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.chunk));
    EXPECT_EQ(parse_message(c.chunk).label, c.expected);
  }
}

TEST(ParseMessage, HandlesHugeValuesAndCountsOfFields) {
  std::string big_value(200'000, 'v');
  FixMessage m = parse_message("8=FIX.4.4|58=" + big_value + "|10=000|");
  ASSERT_EQ(m.fields.size(), 3u);
  EXPECT_EQ(m.text, big_value);
  EXPECT_EQ(m.fields[1].value, big_value);

  // A million empty pieces between two fields yield no fields of their own.
  std::string empties = "8=FIX.4.4" + std::string(1'000'000, '|') + "35=0";
  FixMessage sparse = parse_message(empties);
  ASSERT_EQ(sparse.fields.size(), 2u);
  EXPECT_EQ(sparse.fields[1].value, "0");

  std::string many = "8=FIX.4.4";
  for (int i = 0; i < 100'000; ++i) many += "|453=" + std::to_string(i);
  FixMessage dense = parse_message(many);
  ASSERT_EQ(dense.fields.size(), 100'001u);
  EXPECT_EQ(dense.fields[100'000].value, "99999");
  // The last of 100,001 fields still gets its tag's name.
  EXPECT_EQ(dense.fields[100'000].tag_name, "NoPartyIDs");
}

// A text of several MiB has its delimiters searched for rather than marked: it splits into the same
// fields as a short text with the same pieces, wherever the long run lies.
TEST(ParseMessage, SplitsLongTextsLikeShortOnes) {
  struct Case {
    std::vector<std::string> parts;  // joined; "LONG" stands for a long run of "v" here and below
    std::vector<std::pair<std::string, std::string>> expected;  // tag and value
  };
  std::string many_fields = "8=FIX.4.4";
  std::vector<std::pair<std::string, std::string>> many_expected = {{"8", "FIX.4.4"}};
  for (int i = 0; i < 1000; ++i) {
    many_fields += "|453=" + std::to_string(i);
    many_expected.emplace_back("453", std::to_string(i));
  }
  many_expected.emplace_back("58", "LONG");
  // A run with no equals sign makes no field. The long run may sit in a value, in front of a later
  // equals sign, or in a tag, and a run after a thousand fields stays the last value.
  const Case cases[] = {
      {{"8=FIX.4.4|35=D|58=", "LONG", "|10=000|"}, {{"8", "FIX.4.4"}, {"35", "D"}, {"58", "LONG"}, {"10", "000"}}},
      {{"LONG"}, {}},
      {{"|||", "LONG", "|||"}, {}},
      {{"58=", "LONG", "=b|garbage|=x| 49 = X |||35=0"},
       {{"58", "LONG=b"}, {"", "x"}, {"49 ", " X"}, {"35", "0"}}},
      {{"LONG", "=w|", "LONG"}, {{"LONG", "w"}}},
      {{many_fields, "|58=", "LONG"}, many_expected},
  };
  // Each case runs once with a 16-byte run and once with a 5 MiB run, so short and long texts must
  // split alike.
  for (std::size_t long_size : {std::size_t{16}, std::size_t{5} << 20}) {
    const std::string run(long_size, 'v');
    auto spelt = [&](std::string text) {
      // Searching resumes after the inserted run, which cannot itself hold LONG.
      for (std::size_t at = text.find("LONG"); at != std::string::npos; at = text.find("LONG", at + run.size())) {
        text.replace(at, 4, run);
      }
      return text;
    };
    for (const Case& c : cases) {
      std::string chunk;
      for (const std::string& part : c.parts) chunk += spelt(part);
      SCOPED_TRACE(testing::PrintToString(chunk.substr(0, 40)) + " of " + std::to_string(chunk.size()));
      const FixMessage m = parse_message(chunk);
      ASSERT_EQ(m.fields.size(), c.expected.size());
      for (std::size_t i = 0; i < c.expected.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(m.fields[i].tag, spelt(c.expected[i].first));
        EXPECT_EQ(m.fields[i].value, spelt(c.expected[i].second));
      }
    }
  }
}

// Records of a text under 64 KiB hold 16-bit offsets. Around that limit every field must
// still read back exactly, including the last one, which starts two bytes before the end
// (beyond 64 KiB in the longer chunks), as the wide records (64-bit offsets) read them.
TEST(ParseMessage, ReadsFieldsOnEitherSideOfTheCompactRecordLimit) {
  // The tail ends in =x, so the last field, which has an empty tag, starts two bytes before the
  // chunk's end.
  const std::string head = "8=FIX.4.4|58=";
  const std::string tail = "|55=MSFT|=x";
  // The sizes step across 65,536, where a 16-bit offset runs out, and 70,000 lies well past it.
  for (std::size_t size : {65'534, 65'535, 65'536, 65'537, 65'538, 65'539, 70'000}) {
    SCOPED_TRACE(size);
    std::string value(size - head.size() - tail.size(), 'v');
    std::string chunk = head + value + tail;
    ASSERT_EQ(chunk.size(), size);
    FixMessage m = parse_message(chunk);
    ASSERT_EQ(m.fields.size(), 4u);
    EXPECT_EQ(m.fields[1].value, value);
    EXPECT_EQ(m.fields[2].tag, "55");
    EXPECT_EQ(m.fields[2].value, "MSFT");
    EXPECT_EQ(m.fields[3].tag, "");
    EXPECT_EQ(m.fields[3].value, "x");
    EXPECT_EQ(m.symbol, "MSFT");
    EXPECT_EQ(m.fields.source(), chunk);
    // The wide build of the same chunk is the reference that every size must equal.
    EXPECT_TRUE(m == detail::MessageBuilder().build(chunk, detail::RecordWidth::wide));
  }
}

}  // namespace
}  // namespace tagwright::parser
