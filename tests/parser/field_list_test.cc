#include "parser/field_list.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

#include "memory/malloc_bytes.h"
#include "parser/message_parser.h"
#include "parser/parse_message.h"

namespace tagwright::parser {
namespace {

// The random-access iterator concept is needed for the subscripting, difference and negative-index
// uses below.
static_assert(std::random_access_iterator<FieldList::iterator>);

TEST(FieldList, IterationIndexingAndAlgorithmsAgree) {
  FixMessage m = parse_message("8=FIX.4.2|35=D|55=MSFT|54=1|10=000|");
  const FieldList& fields = m.fields;
  ASSERT_EQ(fields.size(), 5u);
  EXPECT_FALSE(fields.empty());

  std::vector<std::string_view> tags;
  for (const FixField& f : fields) tags.push_back(f.tag);
  EXPECT_EQ(tags, (std::vector<std::string_view>{"8", "35", "55", "54", "10"}));

  for (std::size_t i = 0; i < fields.size(); ++i) EXPECT_EQ(fields.begin()[static_cast<std::ptrdiff_t>(i)], fields[i]);
  EXPECT_EQ(fields.end() - fields.begin(), 5);
  EXPECT_EQ(fields.front().tag, "8");
  EXPECT_EQ(fields.back().tag, "10");

  auto side = std::find_if(fields.begin(), fields.end(), [](const FixField& f) { return f.tag == "54"; });
  ASSERT_NE(side, fields.end());
  EXPECT_EQ((*side).value_description, "BUY");
  // Of 8, 35, 55, 54 and 10, only MsgType D and Side 1 carry descriptions, which leaves three
  // empty.
  EXPECT_EQ(std::count_if(fields.begin(), fields.end(), [](const FixField& f) { return f.value_description.empty(); }),
            3);
  EXPECT_EQ((*(fields.end() - 1)).tag, "10");
  EXPECT_EQ(fields.end()[-2].tag, "54");
}

TEST(FieldList, TextIsTheMessageText) {
  // The trailing text holds no field, yet it stays part of source().
  FixMessage m = parse_message("8=FIX.4.2|35=0| trailing");
  EXPECT_EQ(m.fields.source(), "8=FIX.4.2|35=0| trailing");
  FieldList empty;
  EXPECT_TRUE(empty.empty());
  EXPECT_EQ(empty.begin(), empty.end());
  EXPECT_EQ(empty.source(), "");
  EXPECT_TRUE(empty == FieldList());
}

// A message read from memory handed to the parser keeps that memory as its text: a long message is
// then held once. Its copies own texts of their own and outlive it; a move keeps the text.
TEST(FieldList, KeepsATextHandedOverWhereItLies) {
  for (const std::string& chunk : {std::string("8=FIX.4.4|35=D|55=MSFT|54=1|10=000|"),
                                   "8=FIX.4.4|35=D|58=" + std::string(70'000, 't') + "|55=MSFT|10=000|",
                                   "8=FIX.4.4|35=D|58=" + std::string(5 << 20, 't') + "|55=MSFT|10=000|"}) {
    SCOPED_TRACE(chunk.size());
    memory::MallocBytes text(static_cast<char*>(std::malloc(chunk.size())));
    std::memcpy(text.get(), chunk.data(), chunk.size());
    const char* where = text.get();
    MessageParser parser;
    // The MallocBytes buffer is moved into the parser, which makes the message its owner; where
    // records the address so the test can check that no copy was made.
    FixMessage message = parser.parse(std::move(text), chunk.size());
    EXPECT_EQ(message.fields.source().data(), where);
    EXPECT_EQ(message.symbol.data(), where + chunk.find("MSFT"));
    EXPECT_EQ(message.fields.source(), chunk);
    EXPECT_EQ(message.fields.size(), 5u);
    // In the short chunk, field 3 is 54=1; in the long ones, the 58 field shifts 55=MSFT into that
    // place.
    EXPECT_EQ(message.fields[3].value, chunk.find("|54=1|") == std::string::npos ? "MSFT" : "1");
    EXPECT_TRUE(message == parse_message(chunk));

    FixMessage copy = message;
    // A copy gets its own text, so it survives the original being reset below.
    EXPECT_NE(copy.fields.source().data(), where);
    FixMessage moved = std::move(message);
    EXPECT_EQ(moved.fields.source().data(), where);
    moved = FixMessage();  // frees the text handed over
    EXPECT_EQ(copy.fields.source(), chunk);
    EXPECT_EQ(copy.symbol, "MSFT");
    EXPECT_TRUE(copy == parse_message(chunk));
  }
}

}  // namespace
}  // namespace tagwright::parser
