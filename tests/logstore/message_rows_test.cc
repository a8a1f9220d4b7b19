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
  EXPECT_EQ(rows.order_ids(2), (OrderIds{"C", "B", "O2"}));
  EXPECT_EQ(rows.message(1).get(), rows.message(1).get());
  const Growth growth = rows.growth();
  EXPECT_EQ(growth.rows, 3u);
  EXPECT_EQ(growth.settled_rows, 3u);
  EXPECT_FALSE(growth.indexing);
}

}  // namespace
}  // namespace tagwright::logstore
