/*
 * Tests message_link and link_target. message_link reads a message's facts and reports which field
 * refers to another message and what kind of link it is. link_target then searches the log for the
 * row that field leads to. It reads rows through a LinkRows, which pairs a count with an accessor,
 * and it takes a callback that can stop the search. The Log helper parses text into shared
 * messages and serves them through rows(). The cases plant decoys: the other stream's message of
 * the same number, earlier or later repeats, and messages on the wrong side of the asking row.
 */
#include "session/message_links.h"

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "parser/parse_messages.h"
#include "session_log.h"

namespace tagwright::session {
namespace {

// One FIX 4.4 message of `fields` ("35=0|49=A|56=B|34=1"), in "|" form.
std::string fix(const std::string& fields) { return "8=FIX.4.4|9=0|" + fields + "|10=000|\n"; }

// rows() hands out a lambda that captures this, so a Log must outlive every LinkRows it returns.
struct Log {
  std::vector<std::shared_ptr<const parser::FixMessage>> messages;

  explicit Log(const std::string& text) {
    for (parser::FixMessage& message : parser::parse_messages(text)) {
      messages.push_back(std::make_shared<const parser::FixMessage>(std::move(message)));
    }
  }
  LinkRows rows() const {
    return {messages.size(), [this](Row row) { return messages.at(row); }};
  }
  // messages.at throws when the row is past the end rather than reading outside the vector.
  std::optional<MessageLink> link(Row row) const { return message_link(facts_of(*messages.at(row))); }
  std::optional<Row> target(Row row) const {
    // The stop callback never asks to stop, so every search runs to its result.
    return link_target(rows(), row, [] { return false; });
  }
};

// Each message that names another, the field that does, and the row it leads to, in logs where
// the wrong answers (the other stream, the earlier or later message of the same number, a message
// on the wrong side of the asking one) are there to be picked.
TEST(MessageLinks, LeadFromTheNamingFieldToTheNamedMessage) {
  struct Case {
    const char* name;
    std::string log;
    Row asked;
    std::string tag;
    LinkKind kind;
    std::optional<Row> target;
  };
  // Row 1 is B's number 2 and row 2 is A's number 2. A reject from B names A's message, so
  // RefSeqNum 2 must lead to row 2, not row 1.
  const std::string orders = fix("35=D|49=A|56=B|34=1|11=O1") +        // 0
                             fix("35=0|49=B|56=A|34=2") +              // 1: B's number 2
                             fix("35=D|49=A|56=B|34=2|11=O2") +        // 2: A's number 2
                             fix("35=F|49=A|56=B|34=3|11=C1|41=O1");   // 3
  const auto rejected = LinkKind::rejected_message;
  const auto numbered = LinkKind::sequence_number;
  // With RefSeqNum 0, the BusinessMessageReject falls back to BusinessRejectRefID O1 and reaches
  // row 0. A nonzero RefSeqNum 3 wins over the ID and reaches row 3. For the ResendRequest at row
  // 3, row 1 is its own side and row 4 comes after it, so the latest A message numbered 7 before
  // it is row 2. The SequenceReset instead looks forward in its own stream and skips B's row 2.
  const Case cases[] = {
      {"a Reject by RefSeqNum", orders + fix("35=3|49=B|56=A|34=3|45=2"), 4, "45", rejected, 2},
      {"a Reject of a number not in the log", orders + fix("35=3|49=B|56=A|34=3|45=9"), 4, "45", rejected,
       std::nullopt},
      {"a BusinessMessageReject with RefSeqNum 0 by BusinessRejectRefID",
       orders + fix("35=j|49=B|56=A|34=3|45=0|379=O1"), 4, "379", rejected, 0},
      {"a BusinessMessageReject by RefSeqNum", orders + fix("35=j|49=B|56=A|34=3|45=3|379=O1"), 4, "45", rejected, 3},
      {"an OrderCancelReject by ClOrdID", orders + fix("35=9|49=B|56=A|34=3|11=C1"), 4, "11", rejected, 3},
      {"a rejected order by ClOrdID", orders + fix("35=8|49=B|56=A|34=3|11=O2|150=8|39=8"), 4, "11", rejected, 2},
      {"a reject asked about before a later one", orders + fix("35=3|49=B|56=A|34=3|45=1") +
           fix("35=3|49=B|56=A|34=4|45=2"), 4, "45", rejected, 0},
      {"a ResendRequest: the other side's number, the latest before it",
       fix("35=0|49=A|56=B|34=7") + fix("35=0|49=B|56=A|34=7") + fix("35=0|49=A|56=B|34=7") +
           fix("35=2|49=B|56=A|34=8|7=7|16=0") + fix("35=0|49=A|56=B|34=7|43=Y"),
       3, "7", numbered, 2},
      {"a ResendRequest of a number the other side never sent",
       fix("35=0|49=A|56=B|34=6") + fix("35=0|49=B|56=A|34=7") + fix("35=2|49=B|56=A|34=8|7=7|16=0"), 2, "7",
       numbered, std::nullopt},
      {"a ResendRequest first in the log", fix("35=2|49=B|56=A|34=8|7=7|16=0") + fix("35=0|49=A|56=B|34=7"), 0,
       "7", numbered, std::nullopt},
      {"a SequenceReset: its own stream's number, the next after it",
       fix("35=0|49=A|56=B|34=9") + fix("35=4|49=A|56=B|34=5|123=Y|36=9") + fix("35=0|49=B|56=A|34=9") +
           fix("35=0|49=A|56=B|34=9") + fix("35=0|49=A|56=B|34=9"),
       1, "36", numbered, 3},
      {"a SequenceReset whose number never comes", fix("35=4|49=A|56=B|34=5|36=9") + fix("35=0|49=B|56=A|34=9"), 0,
       "36", numbered, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const Log log(c.log);
    const std::optional<MessageLink> link = log.link(c.asked);
    ASSERT_TRUE(link.has_value());
    EXPECT_EQ(link->tag, c.tag);
    EXPECT_EQ(link->kind, c.kind);
    EXPECT_EQ(log.target(c.asked), c.target);
  }
}

TEST(MessageLinks, MessagesThatNameNoOtherHaveNoLink) {
  // Each message carries a field that could refer to another message, but its type gives it no
  // link: an order, an ExecutionReport that rejects nothing, a Heartbeat with RefSeqNum and a
  // Logout with BeginSeqNo.
  for (const char* fields : {"35=D|49=A|56=B|34=1|11=O1", "35=8|49=B|56=A|34=1|11=O1|150=2|39=2",
                             "35=0|49=B|56=A|34=1|45=1", "35=5|49=B|56=A|34=1|7=1"}) {
    SCOPED_TRACE(fields);
    const Log log(fix(fields));
    EXPECT_FALSE(log.link(0).has_value());
    EXPECT_EQ(log.target(0), std::nullopt);
  }
}

// Over a log of several sessions, every planted reject leads where it was planted to refer.
TEST(MessageLinks, EveryPlantedRejectLeadsToTheMessageItRejects) {
  // The generated log has two sessions of 60 orders each, and each planted reject records the row
  // it refers to.
  const test_support::SessionLog planted = test_support::session_log({.sessions = 2, .orders_per_session = 60});
  const Log log(planted.text);
  ASSERT_FALSE(planted.rejects.empty());
  for (const test_support::PlantedReject& reject : planted.rejects) {
    SCOPED_TRACE(reject.row);
    ASSERT_TRUE(log.link(reject.row).has_value());
    EXPECT_EQ(log.target(reject.row), reject.refers_to);
  }
}

TEST(MessageLinks, AStoppedSearchEndsWithoutReadingTheLog) {
  const Log log(fix("35=0|49=A|56=B|34=7") + fix("35=2|49=B|56=A|34=8|7=7|16=0"));
  std::size_t read = 0;
  // The accessor counts its reads, so the test can see how far a stopped search got.
  const LinkRows counted{log.messages.size(), [&](Row row) {
                           ++read;
                           return log.messages.at(row);
                         }};
  // When the stop callback returns true, the result is nullopt even though row 0 would be the
  // target.
  EXPECT_EQ(link_target(counted, 1, [] { return true; }), std::nullopt);
  // Only the asking message itself.
  EXPECT_EQ(read, 1u);
}

}  // namespace
}  // namespace tagwright::session
