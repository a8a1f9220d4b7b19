#include "session/session_analyzer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "dictionary/vocabulary.h"
#include "parser/parse_messages.h"
#include "session_log.h"

namespace tagwright::session {
namespace {

// One message of the stream sender → target: "35=<type>|34=<seq>" and `more` fields, in "|" form.
std::string msg(const std::string& sender, const std::string& target, const std::string& type, int seq,
                const std::string& more = "", const std::string& begin = "FIX.4.4") {
  std::string text = "8=" + begin + "|9=0|35=" + type + "|49=" + sender + "|56=" + target;
  if (seq >= 0) text += "|34=" + std::to_string(seq);
  if (!more.empty()) text += "|" + more;
  return text + "|10=000|\n";
}

SessionSummary summarize(const std::string& log,
                         const dictionary::Vocabulary& vocabulary = dictionary::built_in_vocabulary()) {
  SessionAnalyzer analyzer;
  const std::vector<parser::FixMessage> messages = parser::parse_messages(log, vocabulary);
  for (std::size_t row = 0; row < messages.size(); ++row) analyzer.add(row, messages[row]);
  return analyzer.finish();
}

// What the sequence rules make of one stream A→B (with B's messages where the case needs them).
struct SequenceCase {
  const char* name;
  std::string log;
  std::vector<Gap> gaps;
  std::vector<TooLow> too_low;
  std::vector<SequenceReset> resets;
  std::uint64_t poss_dups = 0;
  std::uint64_t poss_resends = 0;
};

TEST(SessionAnalyzer, FollowsEachStreamsNumbering) {
  const std::string logon = "98=0|108=30";
  const SequenceCase cases[] = {
      {"numbers one after another", msg("A", "B", "0", 1) + msg("A", "B", "0", 2) + msg("A", "B", "0", 3), {}, {}, {}},
      {"a log that begins mid-session", msg("A", "B", "0", 500) + msg("A", "B", "0", 501), {}, {}, {}},
      {"a gap", msg("A", "B", "0", 1) + msg("A", "B", "0", 2) + msg("A", "B", "0", 5) + msg("A", "B", "0", 6),
       {{2, 3, 5, false}}, {}, {}},
      {"a gap confirmed by the other side's ResendRequest",
       msg("A", "B", "0", 1) + msg("A", "B", "0", 4) + msg("B", "A", "2", 1, "7=2|16=0"),
       {{1, 2, 4, true}}, {}, {}},
      {"a ResendRequest for other numbers confirms nothing",
       msg("A", "B", "0", 1) + msg("A", "B", "0", 4) + msg("B", "A", "2", 1, "7=8|16=9"),
       {{1, 2, 4, false}}, {}, {}},
      {"a ResendRequest from the number after the gap confirms nothing",
       msg("A", "B", "0", 1) + msg("A", "B", "0", 4) + msg("B", "A", "2", 1, "7=4|16=0"),
       {{1, 2, 4, false}}, {}, {}},
      {"a ResendRequest ending where the gap begins confirms it",
       msg("A", "B", "0", 1) + msg("A", "B", "0", 4) + msg("B", "A", "2", 1, "7=1|16=2"),
       {{1, 2, 4, true}}, {}, {}},
      {"a ResendRequest of A's own confirms nothing",
       msg("A", "B", "0", 1) + msg("A", "B", "0", 4) + msg("A", "B", "2", 5, "7=2|16=0"),
       {{1, 2, 4, false}}, {}, {}},
      {"a FIX 4.1 ResendRequest to 999999", 
       msg("A", "B", "0", 1, "", "FIX.4.1") + msg("A", "B", "0", 4, "", "FIX.4.1") +
           msg("B", "A", "2", 1, "7=3|16=999999", "FIX.4.1"),
       {{1, 2, 4, true}}, {}, {}},
      {"a gap named by the other side's Logout",
       msg("A", "B", "0", 1) + msg("A", "B", "0", 406) +
           msg("B", "A", "5", 1, "58=MsgSeqNum too high, expecting 2 but received 406"),
       {{1, 2, 406, true}}, {}, {}},
      {"a gap fill answering a ResendRequest",
       msg("A", "B", "0", 1) + msg("A", "B", "0", 4) + msg("B", "A", "2", 1, "7=2|16=0") +
           msg("A", "B", "4", 2, "43=Y|123=Y|36=5") + msg("A", "B", "0", 5),
       {{1, 2, 4, true}}, {}, {{3, 5, true}}, 1},
      {"a gap fill that jumps ahead opens a gap before it",
       msg("A", "B", "0", 1) + msg("A", "B", "4", 3, "123=Y|36=10") + msg("A", "B", "0", 10),
       {{1, 2, 3, false}}, {}, {{1, 10, true}}},
      {"a reset ignores its own number",
       msg("A", "B", "0", 1) + msg("A", "B", "4", 999, "36=20") + msg("A", "B", "0", 20), {}, {}, {{1, 20, false}}},
      {"a reset backwards", msg("A", "B", "0", 50) + msg("A", "B", "4", 51, "36=2") + msg("A", "B", "0", 2), {}, {},
       {{1, 2, false}}},
      {"a PossDup resend is no gap and not too low",
       msg("A", "B", "0", 1) + msg("A", "B", "0", 2) + msg("A", "B", "0", 3) + msg("A", "B", "0", 2, "43=Y") +
           msg("A", "B", "0", 4),
       {}, {}, {}, 1},
      {"a number too low", msg("A", "B", "0", 1) + msg("A", "B", "0", 2) + msg("A", "B", "0", 2) + msg("A", "B", "0", 3),
       {}, {{2, 3, 2}}, {}},
      {"a PossResend is counted, its number taken as it is",
       msg("A", "B", "0", 1) + msg("A", "B", "D", 2, "97=Y|11=X") + msg("A", "B", "0", 3), {}, {}, {}, 0, 1},
      {"a Logon with MsgSeqNum 1 starts a new numbering",
       msg("A", "B", "0", 7) + msg("A", "B", "0", 8) + msg("A", "B", "A", 1, logon) + msg("A", "B", "0", 2), {}, {}, {}},
      {"a Logon with ResetSeqNumFlag starts a new numbering",
       msg("A", "B", "0", 7) + msg("A", "B", "A", 3, logon + "|141=Y") + msg("A", "B", "0", 4), {}, {}, {}},
      {"a Logon without either keeps the numbering",
       msg("A", "B", "0", 7) + msg("A", "B", "A", 3, logon) + msg("A", "B", "0", 4), {}, {{1, 8, 3}, {2, 8, 4}}, {}},
      {"a message without a MsgSeqNum has no part in it",
       msg("A", "B", "0", 1) + msg("A", "B", "0", -1) + msg("A", "B", "0", 2), {}, {}, {}},
  };
  for (const SequenceCase& c : cases) {
    SCOPED_TRACE(c.name);
    const SessionSummary summary = summarize(c.log);
    ASSERT_EQ(summary.sessions.size(), 1u);
    const Stream& stream = summary.sessions[0].streams[0];
    EXPECT_EQ(stream.sender, "A");
    EXPECT_EQ(stream.gaps, c.gaps);
    EXPECT_EQ(stream.too_low, c.too_low);
    EXPECT_EQ(stream.sequence_resets, c.resets);
    EXPECT_EQ(stream.poss_dups, c.poss_dups);
    EXPECT_EQ(stream.poss_resends, c.poss_resends);
  }
}

// Sessions interleaved in one log keep their own numberings; SubIDs are not part of a session.
TEST(SessionAnalyzer, KeepsInterleavedSessionsApart) {
  const std::string log = msg("A", "B", "0", 1) + msg("C", "D", "0", 40) + msg("B", "A", "0", 1) +
                          msg("A", "B", "0", 2, "50=DESK1") + msg("C", "D", "0", 41) + msg("A", "B", "0", 3) +
                          msg("A", "B", "0", 1, "", "FIX.4.2") + msg("D", "C", "0", 9) + msg("C", "D", "0", 43);
  const SessionSummary summary = summarize(log);
  EXPECT_EQ(summary.messages, 9u);
  ASSERT_EQ(summary.sessions.size(), 3u);
  EXPECT_EQ(summary.sessions[0].begin_string, "FIX.4.4");
  ASSERT_EQ(summary.sessions[0].streams.size(), 2u);
  EXPECT_EQ(summary.sessions[0].streams[0].messages, 3u);
  EXPECT_EQ(summary.sessions[0].streams[0].first_seq, 1u);
  EXPECT_EQ(summary.sessions[0].streams[0].last_seq, 3u);
  EXPECT_EQ(summary.sessions[0].streams[1].sender, "B");
  EXPECT_TRUE(summary.sessions[0].streams[0].gaps.empty());
  ASSERT_EQ(summary.sessions[1].streams.size(), 2u);
  EXPECT_EQ(summary.sessions[1].streams[0].gaps, (std::vector<Gap>{{8, 42, 43, false}}));
  EXPECT_EQ(summary.sessions[2].begin_string, "FIX.4.2");
}

// Each kind of reject and the message it refers to, in a log where the obvious wrong answers
// (the earliest message, the other stream, another numbering) are there to be picked.
TEST(SessionAnalyzer, LinksEachRejectToTheMessageItRefersTo) {
  struct Case {
    const char* name;
    std::string log;  // the reject is the last message
    std::optional<Row> refers_to;
    std::string reason;
  };
  const std::string orders = msg("A", "B", "D", 1, "11=O1") +   // 0
                             msg("B", "A", "0", 2, "11=O1") +   // 1: B's own message with O1
                             msg("A", "B", "D", 2, "11=O2") +   // 2
                             msg("A", "B", "F", 3, "11=C1|41=O1") +  // 3
                             msg("A", "B", "8", 4, "11=O2") +   // 4: not a request
                             msg("A", "B", "G", 5, "11=C1|41=O1");   // 5: C1 again, later
  const Case cases[] = {
      {"a Reject by RefSeqNum", orders + msg("B", "A", "3", 3, "45=2|373=6|58=bad value"), 2,
       "Incorrect data format for value"},
      {"a Reject of a number A never sent", orders + msg("B", "A", "3", 3, "45=9"), std::nullopt, ""},
      {"a Reject's RefSeqNum in A's new numbering",
       orders + msg("A", "B", "A", 1, "98=0|108=30|141=Y") + msg("A", "B", "0", 2) +
           msg("B", "A", "3", 3, "45=2"),
       7, ""},
      {"a Reject of a number sent only before the new numbering",
       orders + msg("A", "B", "A", 1, "98=0|108=30|141=Y") + msg("B", "A", "3", 3, "45=4"), std::nullopt, ""},
      {"a BusinessMessageReject by RefSeqNum", orders + msg("B", "A", "j", 3, "45=3|379=O2|380=3"), 3, ""},
      {"a BusinessMessageReject with RefSeqNum 0 by its business id",
       orders + msg("B", "A", "j", 3, "45=0|379=O1|380=3|58=no such book"), 0, ""},
      {"a BusinessMessageReject without RefSeqNum by its business id",
       orders + msg("B", "A", "j", 3, "379=C1"), 5, ""},
      {"an OrderCancelReject by ClOrdID", orders + msg("B", "A", "9", 3, "11=C1|434=1|102=1"), 5, ""},
      {"an OrderCancelReject of a ClOrdID that is no cancel request", orders + msg("B", "A", "9", 3, "11=O2"),
       std::nullopt, ""},
      {"a rejected order by ExecType", orders + msg("B", "A", "8", 3, "11=O2|150=8|39=8|103=3"), 2, ""},
      {"a rejected order by OrdStatus", orders + msg("B", "A", "8", 3, "11=O1|39=8|58=too late"), 0, "too late"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // The standard dictionaries describe the reasons' codes.
    const SessionSummary summary = summarize(c.log, dictionary::make_vocabulary(dictionary::DictionaryMode::standard));
    ASSERT_EQ(summary.rejects.size(), 1u);
    const Reject& reject = summary.rejects[0];
    EXPECT_EQ(reject.refers_to, c.refers_to);
    if (!c.reason.empty()) {
      EXPECT_EQ(reject.reason, c.reason);
    }
  }
  // An ExecutionReport that rejects nothing is no reject.
  EXPECT_TRUE(summarize(orders + msg("B", "A", "8", 3, "11=O2|150=0|39=0")).rejects.empty());
}

TEST(SessionAnalyzer, MeasuresHowFastOrdersAndCancelsWereAnswered) {
  const auto at = [](const std::string& time) { return "52=20261215-09:00:" + time; };
  const std::string log =
      msg("A", "B", "D", 1, at("00.000") + "|11=O1") +             // 0
      msg("A", "B", "D", 2, at("00.100") + "|11=O2") +             // 1
      msg("B", "A", "8", 1, at("00.004") + "|11=O1|150=0|39=0") +  // 2: ack O1, 4 ms
      msg("B", "A", "8", 2, at("00.010") + "|11=O1|150=F|39=1") +  // 3: first fill O1, 10 ms
      msg("B", "A", "8", 3, at("00.050") + "|11=O1|150=F|39=2") +  // 4: a later fill: not counted
      msg("B", "A", "8", 4, "11=O2|150=0|39=0") +                  // 5: no SendingTime: no part
      msg("B", "A", "8", 5, at("00.130") + "|11=O2|150=0|39=0") +  // 6: ack O2, 30 ms
      msg("A", "B", "F", 3, at("01.000") + "|11=C1|41=O2") +       // 7
      msg("B", "A", "8", 6, at("01.006") + "|11=C1|150=4|39=4") +  // 8: cancel, 6 ms
      msg("A", "B", "F", 4, at("02.000") + "|11=C2|41=O1") +       // 9
      msg("B", "A", "9", 7, at("02.003") + "|11=C2|434=1") +       // 10: cancel rejected, 3 ms
      msg("A", "B", "D", 5, at("03.000") + "|11=O3") +             // 11
      msg("A", "B", "8", 6, at("03.001") + "|11=O3|150=0") +       // 12: A's own report: no ack
      msg("B", "A", "8", 8, at("03.002") + "|11=O3|150=2|39=2");   // 13: ack; 150=2 is no fill in 4.4
  const SessionSummary summary = summarize(log);
  constexpr std::int64_t MS = 1'000'000;
  EXPECT_EQ(summary.latencies.ack, (std::vector<Latency>{{0, 2, 4 * MS}, {1, 6, 30 * MS}, {11, 13, 2 * MS}}));
  EXPECT_EQ(summary.latencies.fill, (std::vector<Latency>{{0, 3, 10 * MS}}));
  EXPECT_EQ(summary.latencies.cancel, (std::vector<Latency>{{7, 8, 6 * MS}, {9, 10, 3 * MS}}));
}

// Before FIX 4.3 a fill is ExecType 1 or 2.
TEST(SessionAnalyzer, ReadsFillsAsTheirVersionWritesThem) {
  for (const char* begin : {"FIX.4.0", "FIX.4.2", "FIX.4.4"}) {
    SCOPED_TRACE(begin);
    const std::string log = msg("A", "B", "D", 1, "52=20261215-09:00:00|11=O1", begin) +
                            msg("B", "A", "8", 1, "52=20261215-09:00:01|11=O1|150=1|39=1", begin);
    const std::size_t fills = std::string(begin) == "FIX.4.4" ? 0 : 1;
    EXPECT_EQ(summarize(log).latencies.fill.size(), fills);
  }
}

// A stream may stay silent for its HeartBtInt plus a fifth (at least a second); a TestRequest is
// answered by a Heartbeat of the other side that echoes its TestReqID within HeartBtInt.
TEST(SessionAnalyzer, FlagsSilencesAndTestRequestsAgainstTheHeartbeatInterval) {
  const auto at = [](const std::string& time) { return "52=20261215-09:" + time; };
  const std::string log =
      msg("A", "B", "A", 1, at("00:00.000") + "|98=0|108=30") +  // 0
      msg("B", "A", "A", 1, at("00:00.010") + "|98=0|108=2") +   // 1: B beats every 2 s
      msg("A", "B", "0", 2, at("00:30.000")) +                   // 2: 30 s: in time
      msg("A", "B", "0", 3, at("01:06.000")) +                   // 3: 36 s: the limit, in time
      msg("A", "B", "1", 4, at("01:42.001") + "|112=T1") +       // 4: 36.001 s: flagged
      msg("B", "A", "0", 2, at("01:42.006") + "|112=T1") +       // 5: answers T1 in 5 ms; B silent 102 s
      msg("A", "B", "1", 5, at("01:50.000") + "|112=T2") +       // 6: never answered
      msg("B", "A", "1", 3, at("01:52.000") + "|112=T3") +       // 7
      msg("B", "A", "0", 4, "112=T9") +                          // 8: no time, echoes nothing asked
      msg("A", "B", "0", 6, at("01:55.500") + "|112=T3") +       // 9: answers T3 after 3.5 s > 2 s
      msg("B", "A", "0", 5, at("01:55.000"));                    // 10: 3 s after 7: B's limit, in time
  const SessionSummary summary = summarize(log);
  ASSERT_EQ(summary.sessions.size(), 1u);
  const Stream& a = summary.sessions[0].streams[0];
  const Stream& b = summary.sessions[0].streams[1];
  constexpr std::int64_t MS = 1'000'000;
  EXPECT_EQ(a.heart_bt_int, 30u);
  EXPECT_EQ(b.heart_bt_int, 2u);
  EXPECT_EQ(a.silences, (std::vector<Silence>{{4, 3, 36'001 * MS}}));
  EXPECT_EQ(a.longest_silence, (Silence{4, 3, 36'001 * MS}));
  EXPECT_EQ(b.silences, (std::vector<Silence>{{5, 1, 101'996 * MS}, {7, 5, 9'994 * MS}}));
  ASSERT_EQ(a.test_requests.size(), 2u);
  EXPECT_EQ(a.test_requests[0], (TestRequest{4, "T1", Row{5}, 5 * MS, false}));
  EXPECT_EQ(a.test_requests[1], (TestRequest{6, "T2", std::nullopt, std::nullopt, true}));
  ASSERT_EQ(b.test_requests.size(), 1u);
  EXPECT_EQ(b.test_requests[0], (TestRequest{7, "T3", Row{9}, 3'500 * MS, true}));
  EXPECT_EQ(a.logons_and_logouts, (std::vector<LogonOrLogout>{{0, "A", ""}}));

  // A HeartBtInt of 18 digits never lets a silence be flagged, and counts without overflow.
  const SessionSummary huge = summarize(msg("A", "B", "A", 1, at("00:00.000") + "|98=0|108=999999999999999999") +
                                        msg("A", "B", "0", 2, at("59:00.000")));
  EXPECT_TRUE(huge.sessions[0].streams[0].silences.empty());
}

// With receive times from the log's lines, an order's ack and a TestRequest's answer are timed
// between them when both messages have one, else between their SendingTimes; a silence likewise.
struct ReceivedCase {
  const char* name;
  std::optional<std::int64_t> order_received_ms;   // the D's and the TestRequest's
  std::optional<std::int64_t> answer_received_ms;  // the ack's and the Heartbeat's
  std::optional<std::int64_t> expected_ms;  // ack, round trip and B's silence since its Logon
};

TEST(SessionAnalyzer, TimesWithReceiveTimesWhenBothMessagesHaveOne) {
  // SendingTimes: the order and TestRequest at 0.000, the answers at 0.050 (50 ms).
  const std::vector<ReceivedCase> cases = {
      {"both received", 100, 400, 300},
      {"received in the same millisecond", 100, 100, 0},
      {"only the answer received", std::nullopt, 400, 50},
      {"only the order received", 100, std::nullopt, 50},
      {"neither", std::nullopt, std::nullopt, 50},
  };
  constexpr std::int64_t MS = 1'000'000;
  constexpr std::int64_t DAY_NS = 1'797'325'200'000'000'000;  // 2026-12-15 09:00:00 UTC
  for (const ReceivedCase& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string log = msg("B", "A", "A", 1, "52=20261215-09:00:00.000|98=0|108=30") +
                            msg("A", "B", "D", 1, "52=20261215-09:00:00.000|11=O1") +
                            msg("A", "B", "1", 2, "52=20261215-09:00:00.000|112=T1") +
                            msg("B", "A", "8", 2, "52=20261215-09:00:00.050|11=O1|150=0|39=0") +
                            msg("B", "A", "0", 3, "52=20261215-09:00:00.050|112=T1");
    const std::vector<parser::FixMessage> messages = parser::parse_messages(log);
    const auto received = [&](std::optional<std::int64_t> ms) {
      return ms ? std::optional<std::int64_t>(DAY_NS + *ms * MS) : std::nullopt;
    };
    SessionAnalyzer analyzer;
    // The Logon has the same receive time as the order, so B's silence up to its ack is timed the
    // same way as the ack.
    analyzer.add(0, messages[0], received(c.order_received_ms));
    analyzer.add(1, messages[1], received(c.order_received_ms));
    analyzer.add(2, messages[2], received(c.order_received_ms));
    analyzer.add(3, messages[3], received(c.answer_received_ms));
    analyzer.add(4, messages[4], received(c.answer_received_ms));
    const SessionSummary summary = analyzer.finish();
    ASSERT_EQ(summary.latencies.ack.size(), 1u);
    EXPECT_EQ(summary.latencies.ack[0].ns, *c.expected_ms * MS);
    const Stream& a = summary.sessions[0].streams[1];
    ASSERT_EQ(a.test_requests.size(), 1u);
    EXPECT_EQ(a.test_requests[0].round_trip_ns, *c.expected_ms * MS);
    const Stream& b = summary.sessions[0].streams[0];
    ASSERT_TRUE(b.longest_silence.has_value());
    EXPECT_EQ(b.longest_silence->ns, *c.expected_ms * MS);
  }
}

// Thousands of orders in sessions interleaved, SOH and "|", with and without engine line
// prefixes: every gap, reject and latency the generator planted is found, and nothing else.
TEST(SessionAnalyzer, FindsWhatAGeneratedLogHolds) {
  for (const char delimiter : {'|', '\x01'}) {
    for (const bool line_prefix : {false, true}) {
      SCOPED_TRACE(std::string(delimiter == '|' ? "\"|\"" : "SOH") + (line_prefix ? ", line prefixes" : ""));
      const test_support::SessionLog log = test_support::session_log(
          {.sessions = 3, .orders_per_session = 1500, .delimiter = delimiter, .line_prefix = line_prefix, .seed = 7});
      const SessionSummary summary = summarize(log.text);
      EXPECT_EQ(summary.messages, log.messages);
      ASSERT_EQ(summary.sessions.size(), 3u);
      std::size_t gaps = 0;
      for (const Session& session : summary.sessions) {
        ASSERT_EQ(session.streams.size(), 2u);
        for (const Stream& stream : session.streams) {
          SCOPED_TRACE(stream.sender);
          const auto planted = log.gaps.find({stream.sender, stream.target});
          EXPECT_EQ(stream.gaps, planted == log.gaps.end() ? std::vector<Gap>{} : planted->second);
          gaps += stream.gaps.size();
          EXPECT_TRUE(stream.too_low.empty());
          EXPECT_TRUE(stream.silences.empty());
        }
      }
      EXPECT_GT(gaps, 20u);
      std::vector<test_support::PlantedReject> rejects;
      for (const Reject& reject : summary.rejects) {
        rejects.push_back({reject.row, reject.msg_type, reject.refers_to.value_or(UINT64_MAX)});
      }
      EXPECT_EQ(rejects, log.rejects);
      EXPECT_EQ(summary.latencies.ack, log.latencies.ack);
      EXPECT_EQ(summary.latencies.fill, log.latencies.fill);
      EXPECT_EQ(summary.latencies.cancel, log.latencies.cancel);
    }
  }
}

}  // namespace
}  // namespace tagwright::session
