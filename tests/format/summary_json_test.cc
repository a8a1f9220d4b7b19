/*
 * Checks summary_json end to end: a session summary is filled by hand with one stream holding one
 * entry of each kind of finding, a second stream left at its defaults, two rejects and two ack
 * latencies. The JSON text is parsed back with nlohmann::json, so each answer is compared as a
 * value rather than as text.
 */
#include "format/summary_json.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace tagwright::format {
namespace {

using nlohmann::json;

TEST(SummaryJson, WritesEveryAnswerWithRowsAndNullsWhereTheLogGivesNone) {
  session::SessionSummary summary;
  summary.messages = 12;
  session::Stream stream;
  // The lone 0xff byte comes out as U+FFFD, whose UTF-8 bytes are EF BF BD, as the sender check
  // below expects.
  stream.sender = "A\xff";  // not UTF-8
  stream.target = "B";
  stream.messages = 9;
  stream.first_seq = 1;
  stream.last_seq = 9;
  stream.gaps = {{3, 4, 6, true}};
  stream.too_low = {{7, 8, 2}};
  // An end of 0 is written out unchanged as 0.
  stream.resend_requests = {{4, 4, 0}};
  stream.sequence_resets = {{5, 6, true}};
  stream.poss_dups = 2;
  // The first request has no answer, so its std::nullopt members become JSON null; the second's
  // 1'500'000 is in nanoseconds and comes out as round_trip_ms 1.5.
  stream.test_requests = {{8, "T1", std::nullopt, std::nullopt, true}, {9, "T2", 10, 1'500'000, false}};
  // Left at its defaults, with no sequence numbers or heartbeat interval, so those keys come out
  // as null.
  session::Stream silent;
  silent.sender = "B";
  silent.target = "A";
  summary.sessions.push_back({"FIX.4.4", {stream, silent}});
  // The last member is refers_to: 2 for the first reject, and std::nullopt, written as null, for
  // the second.
  summary.rejects = {{10, "09:00:01", "3", "6", "Incorrect data format for value", "", 2},
                     {11, "09:00:02", "j", "", "", "", std::nullopt}};
  // The third member is in nanoseconds, so 4'000'000 is 4 ms and 250'000 is 0.25 ms. With two
  // samples, p95 and p99 take rank 2 by nearest rank (0.95 × 2 = 1.9, rounded up), so both are 4.
  summary.latencies.ack = {{0, 1, 4'000'000}, {2, 3, 250'000}};

  const json out = json::parse(summary_json(summary));
  EXPECT_EQ(out["messages"], 12);
  const json& first = out["sessions"][0]["streams"][0];
  EXPECT_EQ(out["sessions"][0]["begin_string"], "FIX.4.4");
  EXPECT_EQ(first["sender"], "A\xef\xbf\xbd");
  EXPECT_EQ(first["gaps"], json::parse(R"([{"row":3,"expected":4,"received":6,"confirmed":true}])"));
  EXPECT_EQ(first["too_low"], json::parse(R"([{"row":7,"expected":8,"received":2}])"));
  EXPECT_EQ(first["resend_requests"], json::parse(R"([{"row":4,"begin":4,"end":0}])"));
  EXPECT_EQ(first["sequence_resets"], json::parse(R"([{"row":5,"new_seq_no":6,"gap_fill":true}])"));
  EXPECT_EQ(first["poss_dups"], 2);
  EXPECT_EQ(first["test_requests"][0]["answered_by"], nullptr);
  EXPECT_EQ(first["test_requests"][0]["round_trip_ms"], nullptr);
  EXPECT_EQ(first["test_requests"][1]["round_trip_ms"], 1.5);
  const json& second = out["sessions"][0]["streams"][1];
  EXPECT_EQ(second["first_seq"], nullptr);
  EXPECT_EQ(second["heart_bt_int"], nullptr);
  EXPECT_EQ(out["rejects"][0]["refers_to"], 2);
  EXPECT_EQ(out["rejects"][0]["reason"], "Incorrect data format for value");
  EXPECT_EQ(out["rejects"][1]["refers_to"], nullptr);
  // Two acks, 0.25 and 4 ms: the median by nearest rank is the first.
  EXPECT_EQ(out["latency_ms"]["ack"], json::parse(R"({"count":2,"p50":0.25,"p95":4,"p99":4,"max":4})"));
  // Cancel has no samples yet still appears, with count 0.
  EXPECT_EQ(out["latency_ms"]["cancel"]["count"], 0);
}

}  // namespace
}  // namespace tagwright::format
