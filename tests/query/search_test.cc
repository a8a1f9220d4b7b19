#include "query/search.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/sample_messages.h"
#include "dictionary/vocabulary.h"
#include "parser/parse_messages.h"
#include "logstore/message_rows.h"
#include "session_log.h"

namespace tagwright::query {
namespace {

using Positions = std::vector<std::size_t>;

Query parsed(const std::string& text) {
  ParsedQuery p = parse_query(text);
  EXPECT_TRUE(p.ok()) << text << ": " << p.error;
  return p.query.value_or(Query{});
}

const std::vector<parser::FixMessage>& sample() {
  static const std::vector<parser::FixMessage> messages = parser::parse_messages(app::sample_text());
  return messages;
}

const logstore::MessageRows& sample_rows() {
  static const logstore::MessageRows rows(sample());
  return rows;
}

// The sample session, by position: 0, 1 logons; 2, 3 heartbeats; 4 NewOrderSingle MSFT, 5 and 6
// its execution reports (OrderIDs 1 and 2, 6 fills it); 7 NewOrderSingle ORCL, 8 and 9 its
// reports; 10 NewOrderSingle SPY (ClOrdID ...912357), 11 its report (OrderID 5); 12 a cancel of
// ...912357 as ...916437; 13 a reject "Unsupported message type"; 14 another cancel of ...912357.
TEST(FindMatches, MatchesTheSampleSessionTermByTerm) {
  const std::vector<std::pair<std::string, Positions>> cases = {
      {"", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}},
      {"35=D", {4, 7, 10}},
      {"35=A", {0, 1}},
      {"35=8 55=MSFT", {5, 6}},
      {"150=2 39=2", {6, 9}},
      {"49=EXEC 35=A", {0}},
      {"108=30", {0, 1}},
      {"35=0 35=A", {}},
      // Values compare exactly: case and the whole text count.
      {"55=msft", {}},
      {"58=Unsupported", {}},
      {"58=\"Unsupported message type\"", {13}},
      // A field no message has with that value; "35=" with no value: no MsgType is empty.
      {"55=IBM", {}},
      {"35=", {}},
      // Words: anywhere in the text, letters in any case.
      {"msft", {4, 5, 6}},
      {"UNSUPPORTED", {13}},
      {"\"Unsupported message type\"", {13}},
      {"\"message  type\"", {}},
      {"banzai exec", {0, 1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13, 14}},
      // Words in labels and value descriptions too: MsgType names, OrdStatus 2 "Filled", the
      // execution label; any case, any part of the text.
      {"reject", {13}},
      {"REJECT", {13}},
      {"filled", {6, 9}},
      {"neworder", {4, 7, 10}},
      {"heartbeat", {2, 3}},
      {"OrderCancelRequest", {12, 14}},
      {"\"er fill\"", {5, 6, 8, 9, 11}},
      {"filled msft", {6}},
      {"23:25:1", {10, 11, 12, 13}},
      {"\"35=F\"", {12, 14}},
      // Order lives, from a ClOrdID, from a cancel's own ClOrdID, from an OrderID.
      {"order:1352157912357", {10, 11, 12, 14}},
      {"order:1352157925309", {10, 11, 12, 14}},
      {"order:1352157912357 35=F", {12, 14}},
      {"order:1", {4, 5, 6}},
      // "fill": no byte of the order's messages, but both reports' execution label ("ER FILL").
      {"order:1352157882577 fill", {5, 6}},
      {"order:1352157882577 14=10000", {6}},
      {"order:nope", {}},
  };
  for (const auto& [text, expected] : cases) {
    SCOPED_TRACE(text);
    EXPECT_EQ(find_matches(parsed(text), sample_rows()), expected);
    // A stream's messages one at a time, for a query without order: terms.
    if (parsed(text).has_order_terms()) continue;
    const Search matcher(parsed(text), 0);
    Positions held;
    for (std::size_t i = 0; i < sample().size(); ++i) {
      if (matcher.holds(sample()[i])) held.push_back(i);
    }
    EXPECT_EQ(held, expected);
  }
}

// Rows that parse nothing, as a file's index answers types, texts and order IDs: asked for a
// record, they fail the test.
class IndexLikeRows final : public logstore::RowSource {
 public:
  explicit IndexLikeRows(const logstore::RowSource& rows) : rows_(rows) {}
  std::size_t size() const override { return rows_.size(); }
  std::shared_ptr<const parser::FixMessage> message(std::size_t i) const override {
    ADD_FAILURE() << "record " << i << " parsed";
    return rows_.message(i);
  }
  std::string msg_type(std::size_t i) const override { return rows_.msg_type(i); }
  logstore::OrderIds order_ids(std::size_t i) const override { return rows_.order_ids(i); }
  std::string source(std::size_t i) const override { return rows_.source(i); }
  logstore::Growth growth() const override { return rows_.growth(); }

 private:
  const logstore::RowSource& rows_;
};

TEST(FindMatches, AnswersTypesWordsAndOrdersWithoutParsingARecord) {
  const IndexLikeRows source(sample_rows());
  EXPECT_EQ(find_matches(parsed("filled"), source), (Positions{6, 9}));
  EXPECT_EQ(find_matches(parsed("35=F"), source), (Positions{12, 14}));
  EXPECT_EQ(find_matches(parsed("spy 35=8"), source), (Positions{11}));
  EXPECT_EQ(find_matches(parsed("order:5"), source), (Positions{10, 11, 12, 14}));
}

TEST(Search, InStepsFindsWhatOneGoFindsAndReportsItsWayToTheEnd) {
  const logstore::RowSource& source = sample_rows();
  for (const std::string text : {"35=8", "order:1352157912357 spy", "nothing-like-this"}) {
    for (std::size_t budget : {1, 4, 100}) {
      SCOPED_TRACE(text + " in steps of " + std::to_string(budget));
      Search search(parsed(text), source.size());
      double last = search.fraction();
      EXPECT_EQ(last, 0.0);
      while (!search.advance(source, budget)) {
        EXPECT_GT(search.fraction(), last);
        EXPECT_LT(search.fraction(), 1.0);
        last = search.fraction();
      }
      EXPECT_TRUE(search.done());
      EXPECT_EQ(search.fraction(), 1.0);
      EXPECT_EQ(search.matches(), find_matches(parsed(text), source));
    }
  }
}

// With a richer vocabulary the labels and descriptions are the records': the standard dictionaries
// name a BusinessMessageReject, which the built-in vocabulary does not.
TEST(FindMatches, FindsWordsInTheLabelsAndDescriptionsOfTheVocabularyGiven) {
  const std::string log =
      "8=FIX.4.4|9=0|35=j|49=B|56=A|34=2|45=0|379=O1|380=3|10=000|\n"            // 0
      "8=FIX.4.4|9=0|35=8|49=B|56=A|34=3|11=O2|150=8|39=8|10=000|\n"             // 1: rejected
      "8=FIX.4.4|9=0|35=8|49=B|56=A|34=4|11=O3|150=F|39=1|10=000|\n"             // 2: partly filled
      "8=FIX.4.4|9=0|35=D|49=A|56=B|34=5|11=O4|58=rejected upstream|10=000|\n";  // 3: in its text
  const dictionary::Vocabulary& standard = dictionary::make_vocabulary(dictionary::DictionaryMode::standard);
  const struct {
    const dictionary::Vocabulary& vocabulary;
    const char* word;
    Positions expected;
  } cases[] = {
      {dictionary::built_in_vocabulary(), "reject", {1, 3}},
      {standard, "reject", {0, 1, 3}},
      {standard, "businessmessage", {0}},
      {dictionary::built_in_vocabulary(), "partially", {2}},
      {standard, "partially", {2}},
      {standard, "upstream", {3}},
      {standard, "nowhere", {}},
      // The execution label: in no field's description.
      {dictionary::built_in_vocabulary(), "\"er fill\"", {2}},
      {standard, "\"er fill\"", {2}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.word);
    const logstore::MessageRows rows(parser::parse_messages(log, c.vocabulary));
    EXPECT_EQ(find_matches(parsed(c.word), rows, c.vocabulary), c.expected);
  }
}

// The kinds of message, over interleaved sessions whose generator knows where it put its rejects
// and gaps; admin and PossDup rows are read off the log's lines, one message each.
TEST(FindMatches, FindsEachKindOfMessageAGeneratedLogHolds) {
  const test_support::SessionLog log = test_support::session_log({.sessions = 2, .orders_per_session = 400, .seed = 3});
  const logstore::MessageRows rows(parser::parse_messages(log.text));
  ASSERT_EQ(rows.size(), log.messages);
  Positions admin;
  Positions poss_dup;
  std::size_t line_start = 0;
  for (std::size_t row = 0; line_start < log.text.size(); ++row) {
    const std::size_t line_end = log.text.find('\n', line_start);
    const std::string line = log.text.substr(line_start, line_end - line_start);
    const std::size_t type_at = line.find("|35=") + 4;
    const std::string type = line.substr(type_at, line.find('|', type_at) - type_at);
    if (type.size() == 1 && std::string("012345A").find(type) != std::string::npos) admin.push_back(row);
    if (line.find("|43=Y|") != std::string::npos) poss_dup.push_back(row);
    line_start = line_end + 1;
  }
  Positions rejects;
  Positions rejected_orders;
  for (const test_support::PlantedReject& reject : log.rejects) {
    rejects.push_back(reject.row);
    if (reject.msg_type == "8") rejected_orders.push_back(reject.row);
  }
  Positions gaps;
  for (const auto& [stream, planted] : log.gaps) {
    for (const session::Gap& gap : planted) gaps.push_back(gap.row);
  }
  std::sort(gaps.begin(), gaps.end());
  ASSERT_GT(gaps.size(), 5u);
  ASSERT_FALSE(poss_dup.empty());
  ASSERT_FALSE(rejected_orders.empty());

  EXPECT_EQ(find_matches(parsed("is:reject"), rows), rejects);
  EXPECT_EQ(find_matches(parsed("is:reject 35=8"), rows), rejected_orders);
  EXPECT_EQ(find_matches(parsed("is:gap"), rows), gaps);
  EXPECT_EQ(find_matches(parsed("is:possdup"), rows), poss_dup);
  EXPECT_EQ(find_matches(parsed("is:admin"), rows), admin);
  // The whole log read first, in steps, as the find bar reads it.
  Search search(parsed("is:gap is:admin"), rows.size());
  while (!search.advance(rows, 97)) {
  }
  EXPECT_EQ(search.matches(), gaps);  // every gap is seen at a heartbeat
}

TEST(Search, AnEmptyLogIsDoneAtOnce) {
  const logstore::MessageRows source({});
  Search search(parsed("order:1 35=D"), 0);
  EXPECT_TRUE(search.done());
  EXPECT_TRUE(search.advance(source, 10));
  EXPECT_TRUE(search.matches().empty());
}

}  // namespace
}  // namespace tagwright::query
