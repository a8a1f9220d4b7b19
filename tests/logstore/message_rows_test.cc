/*
 * Checks that MessageRows, built from the messages parse_messages reads out of a log, answers as
 * the parsed vector does. It covers per-row contents, order ids, message handles, growth counters
 * and message types, which may be kept beside the row or read from the record itself.
 */
#include "logstore/message_rows.h"

#include <gtest/gtest.h>

#include "parser/parse_messages.h"
#include "rows_check.h"

namespace tagwright::logstore {
namespace {

TEST(MessageRows, ServesAPastesRecordsWithoutCopyingThem) {
  const std::string log =
      "8=FIX.4.4|35=D|11=A|10=1|8=FIX.4.4|35=G|41=A|11=B|8=FIX.4.4|35=8|41=B|11=C|37=O1|37=O2|10=3";
  const std::vector<parser::FixMessage> expected = parser::parse_messages(log);
  MessageRows rows(parser::parse_messages(log));
  EXPECT_EQ(test_support::first_difference(rows, expected), "");
  // The third record, 35=8|41=B|11=C|37=O1|37=O2, yields its 11 value, then its 41 value, then the
  // last 37 value, so O1 is dropped.
  EXPECT_EQ(rows.order_ids(2), (OrderIds{"C", "B", "O2"}));
  // Two calls for the same row give one address, so the row's message is served where it lies
  // rather than rebuilt on each call.
  EXPECT_EQ(rows.message(1).get(), rows.message(1).get());
  const Growth growth = rows.growth();
  EXPECT_EQ(growth.rows, 3u);
  EXPECT_EQ(growth.settled_rows, 3u);
  EXPECT_FALSE(growth.indexing);
}

// Types are kept beside the records up to 7 characters; longer ones are read from the record. Both
// must read as the record has them, the last MsgType field winning.
TEST(MessageRows, ReadsTypesOfEveryLengthAsTheRecordHasThem) {
  const std::string log =
      "8=FIX.4.4|35=D|10=1|"
      "8=FIX.4.4|10=2|"
      "8=FIX.4.4|35=|10=3|"
      "8=FIX.4.4|35=AE|10=4|"
      "8=FIX.4.4|35=ABCDEFG|10=5|"
      "8=FIX.4.4|35=ABCDEFGH|10=6|"
      "8=FIX.4.4|35=U9000000000001|10=7|"
      "8=FIX.4.4|35=ABCDEFGH|35=8|10=8|"
      "8=FIX.4.4|35=8|35=ABCDEFGHIJ|10=9";
  const std::vector<parser::FixMessage> expected = parser::parse_messages(log);
  ASSERT_EQ(expected.size(), 9u);
  const MessageRows rows(parser::parse_messages(log));
  EXPECT_EQ(test_support::first_difference(rows, expected), "");
  std::string scratch = "untouched";
  for (std::size_t i = 0; i < expected.size(); ++i) {
    EXPECT_EQ(rows.msg_type_view(i, scratch), expected[i].msg_type) << "row " << i;
  }
  EXPECT_EQ(scratch, "untouched") << "held rows answer with views of their own";
}

}  // namespace
}  // namespace tagwright::logstore
