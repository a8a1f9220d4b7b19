/*
 * Checks summary_text against one literal of its whole output. The summary has a single stream,
 * and most of its findings appear in both of their forms, so each line's wording, order and number
 * format are fixed at once.
 */
#include "format/summary_text.h"

#include <gtest/gtest.h>

namespace tagwright::format {
namespace {

TEST(SummaryText, WritesEachAnswerOnALineOfItsOwn) {
  session::SessionSummary summary;
  // Written with a thousands comma, as 12,345; the last MsgSeqNum 1'204 likewise becomes 1,204.
  summary.messages = 12'345;
  session::Stream stream;
  // The escape sequence in the sender comes out as the literal characters \x1b, not as a raw
  // control byte.
  stream.sender = "BUY\x1b[2J";
  stream.target = "VENUE";
  stream.messages = 9;
  stream.first_seq = 1;
  stream.last_seq = 1'204;
  // 9 h plus 446'123'000 ns prints as 09:00:00.446123, shown to the microsecond.
  stream.first_time_ns = 9LL * 3'600 * 1'000'000'000 + 446'123'000;
  stream.last_time_ns = 10LL * 3'600 * 1'000'000'000;
  // The confirmed gap reads (lost), the unconfirmed one (not in this log).
  stream.gaps = {{3, 4, 6, true}, {8, 10, 12, false}};
  stream.too_low = {{7, 8, 2}};
  // An end of 0 reads as to infinity.
  stream.resend_requests = {{4, 4, 0}, {5, 2, 3}};
  // True gives a gap fill to the new number, false a reset to it.
  stream.sequence_resets = {{5, 6, true}, {9, 1, false}};
  summary.sessions.push_back({"FIX.4.4", {stream}});
  // The non-empty sixth member is added in brackets after the reason. A reject with no refers_to
  // reads refers to no message in this log.
  summary.rejects = {{10, "09:00:01", "3", "6", "Incorrect data format for value", "bad", 2},
                     {11, "09:00:02", "j", "", "", "", std::nullopt}};
  // Only ack has samples; fill and cancel still get a row, with count 0 and no percentiles.
  summary.latencies.ack = {{0, 1, 4'000'000}, {2, 3, 250'000}};
  EXPECT_EQ(summary_text(summary),
            "Messages: 12,345\n"
            "\n"
            "Session FIX.4.4\n"
            "  BUY\\x1b[2J -> VENUE: 9 messages, MsgSeqNum 1 to 1,204, 09:00:00.446123 to 10:00:00.000000\n"
            "    gap at row 3: expected 4, received 6 (lost)\n"
            "    gap at row 8: expected 10, received 12 (not in this log)\n"
            "    too low at row 7: expected 8, received 2\n"
            "    ResendRequest at row 4: 4 to infinity\n"
            "    ResendRequest at row 5: 2 to 3\n"
            "    SequenceReset at row 5: gap fill to 6\n"
            "    SequenceReset at row 9: reset to 1\n"
            "\n"
            "Rejects: 2\n"
            "  row 10, 35=3, refers to row 2: Incorrect data format for value (bad)\n"
            "  row 11, 35=j, refers to no message in this log\n"
            "\n"
            "Latency (ms)    count        p50        p95        p99        max\n"
            "  ack               2       0.25          4          4          4\n"
            "  fill              0\n"
            "  cancel            0\n");
}

}  // namespace
}  // namespace tagwright::format
