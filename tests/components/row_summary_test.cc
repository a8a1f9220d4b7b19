/*
 * Tests row_summary. It joins a message's side, order quantity, symbol and text, in that order,
 * skipping empty parts and putting two spaces between the rest.
 */
#include "components/timeline/row_summary.h"

#include <gtest/gtest.h>

namespace tagwright::components::timeline {
namespace {

TEST(RowSummary, JoinsTheNonEmptyPartsWithTwoSpaces) {
  struct Case {
    const char* side;
    const char* order_qty;
    const char* symbol;
    const char* text;
    const char* summary;
  };
  // A single space counts as a part, so {" ", "", "", " x "} gives the space, two separator
  // spaces, then " x ".
  const Case cases[] = {
      {"BUY", "10000", "MSFT", "hi", "BUY  10000  MSFT  hi"},
      // Three parts, two separators, nothing at the ends.
      {"BUY", "100", "", "hi", "BUY  100  hi"},
      {"", "100", "MSFT", "", "100  MSFT"},
      {"", "", "", "Unsupported message type", "Unsupported message type"},
      {"SELL SHORT", "", "", "", "SELL SHORT"},
      {"", "", "", "", ""},
      // Parts are taken as they are: no trimming, inner spaces kept.
      {" ", "", "", " x ", " " "  " " x "},
      {"BUY", "", "", "a  b", "BUY  a  b"},
  };
  for (const Case& c : cases) {
    parser::FixMessage message;
    message.side = c.side;
    message.order_qty = c.order_qty;
    message.symbol = c.symbol;
    message.text = c.text;
    SCOPED_TRACE(std::string("expected \"") + c.summary + "\"");
    EXPECT_EQ(row_summary(message), (format::ShownText{c.summary, 0}));
  }
}

TEST(RowSummary, LeavesOutEverythingElseOfTheMessage) {
  parser::FixMessage message;
  message.time = "23:24:42";
  message.sender = "BANZAI";
  message.target = "EXEC";
  message.msg_type = "D";
  message.label = "NewOrderSingle";
  message.client_order_id = "1352157882577";
  // None of these fields is among the four parts, so the result equals a default ShownText.
  EXPECT_EQ(row_summary(message), format::ShownText{});
}

}  // namespace
}  // namespace tagwright::components::timeline
