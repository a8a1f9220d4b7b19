// TAG=VALUE terms over logs whose bytes mislead a search for them: the bytes TAG=VALUE inside
// other values, in longer tags, with longer values, next to whitespace the parser trims, in
// repeating groups, at a message's end without a delimiter. Every answer is set against the
// query's rule applied to records parsed whole.

#include <gtest/gtest.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <vector>

#include "app/sample_messages.h"
#include "logstore/log_index.h"
#include "logstore/message_rows.h"
#include "parser/parse_messages.h"
#include "query/search.h"

namespace tagwright::query {
namespace {

using Positions = std::vector<std::size_t>;

Query parsed(const std::string& text) {
  ParsedQuery p = parse_query(text);
  EXPECT_TRUE(p.ok()) << text << ": " << p.error;
  return p.query.value_or(Query{});
}

// Fields, "|" standing for the log's delimiter, of which each generated message gets a few.
const std::vector<std::string> FRAGMENTS = {
    "39=2",
    "39=1",
    "39=22",
    "139=2",
    "039=2",
    "39=",
    "39 =2",
    "39= 2",
    "39=2=3",                       // a value with an "=" of its own
    "39=2|x",                       // a piece without "=", which the parser skips
    "58=fill 39=2 noted",           // in a Text value, between blanks
    "58=39=2",                      // a whole Text value
    "58=x=39=2=y",
    "58=caf\xc3\xa9",               // a value ending in a multi-byte character
    "58=x ",                        // values ending in whitespace, which the parser trims
    "58=y\xc2\xa0",
    "95=4|96=39=2",                 // raw data that holds the bytes
    "95=6|96=x|39=2",               // raw data whose delimiter the parser cuts at: a field of its own
    "  39=2",                       // blanks the parser trims off the field
    "39=2\t ",
    "\xc2\xa0" "39=2\xe3\x80\x80",  // no-break space before, ideographic space after
    "\xe2\x80\x8b" "39=2",          // a zero-width space, which is no whitespace: part of the tag
    "268=2|269=0|39=1|269=1|39=2",  // a group: several values of one tag
    "43=Y",
    "43=y",
    "43=N",
    "150=F",
    "150=f",
};

const std::vector<std::string> QUERIES = {
    "39=2",          "35=8 39=2",  "39=2 35=8",     "39=22",          "139=2",
    "039=2",         "39=",        "39=2=3",        "58=39=2",        "58=x=39=2=y",
    "96=39=2",       "96=x",       "58=caf\xc3\xa9", "58=caf",         "58=\"fill 39=2 noted\"",
    "39=\" 2\"",     "58=\"x \"",  "58=x",          "58=y\xc2\xa0",   "58=y",   "39=2|x",        "43=Y",           "43=y",
    "is:possdup",    "150=f",      "150=F",         "35=8 is:possdup 39=2",
    "39=1 269=1",    "35=D 39=2",  "35= 39=2",
};

// About `messages` messages of random types made of random fragments; some end with a fragment
// and no delimiter after it.
std::string misleading_log(unsigned seed, char delimiter, std::size_t messages) {
  std::mt19937 random(seed);
  const char* types[] = {"8", "D", "0"};
  std::string log;
  for (std::size_t i = 0; i < messages; ++i) {
    std::string text = "8=FIX.4.4|9=0|35=" + std::string(types[random() % 3]) + "|34=" + std::to_string(i + 1);
    for (std::size_t n = random() % 5; n > 0; --n) text += "|" + FRAGMENTS[random() % FRAGMENTS.size()];
    if (random() % 4 != 0) text += "|10=000|";
    std::replace(text.begin(), text.end(), '|', delimiter);
    log += text + "\n";
  }
  return log;
}

bool has_field(const parser::FixMessage& message, const std::string& tag, const std::string& value) {
  for (const parser::FixField& field : message.fields) {
    if (field.tag == tag && field.value == value) return true;
  }
  return false;
}

// The query's rule, term by term, on a record parsed whole.
bool holds_by_record(const Query& query, const parser::FixMessage& message) {
  for (const Term& term : query.terms) {
    if (const auto* field = std::get_if<FieldTerm>(&term)) {
      if (!has_field(message, field->tag, field->value)) return false;
    } else if (std::get<KindTerm>(term).kind == MessageKind::poss_dup) {
      if (!has_field(message, "43", "Y")) return false;
    } else {
      ADD_FAILURE() << "no rule written here for this term";
    }
  }
  return true;
}

class TempFile {
 public:
  explicit TempFile(const std::string& content) {
    char pattern[] = "/tmp/field-find-test-XXXXXX";
    const int fd = ::mkstemp(pattern);
    path_ = pattern;
    ::close(fd);
    std::ofstream(path_, std::ios::binary) << content;
  }
  ~TempFile() { std::filesystem::remove(path_); }
  const std::string& path() const { return path_; }

 private:
  std::string path_;
};

TEST(FieldFind, FindsWhatTheParsedRecordsHoldInLogsThatMisleadASearchOfTheBytes) {
  std::size_t queries_with_some = 0;
  for (const char delimiter : {'|', '\x01'}) {
    for (const unsigned seed : {1u, 2u, 3u}) {
      const std::string log = misleading_log(seed, delimiter, 600);
      const std::vector<parser::FixMessage> records = parser::parse_messages(log);
      ASSERT_EQ(records.size(), 600u);
      const logstore::MessageRows pasted(records);
      const TempFile file(log);
      logstore::LogIndexOptions options;
      options.threads = 1;
      options.still_time = std::chrono::milliseconds(0);
      auto opened = logstore::LogIndex::open({file.path()}, options);
      const auto index = std::get<std::shared_ptr<logstore::LogIndex>>(opened);
      index->start();
      index->wait();
      ASSERT_EQ(index->size(), records.size());
      for (const std::string& text : QUERIES) {
        SCOPED_TRACE(text + (delimiter == '|' ? " in a \"|\" log" : " in an SOH log") + ", seed " +
                     std::to_string(seed));
        const Query query = parsed(text);
        Positions expected;
        for (std::size_t i = 0; i < records.size(); ++i) {
          if (holds_by_record(query, records[i])) expected.push_back(i);
        }
        if (!expected.empty() && expected.size() < records.size()) ++queries_with_some;
        EXPECT_EQ(find_matches(query, pasted), expected);
        EXPECT_EQ(find_matches(query, *index), expected);
        // One message at a time, as a stream goes by.
        const Search matcher(query, 0);
        Positions held;
        for (std::size_t i = 0; i < records.size(); ++i) {
          if (matcher.holds(records[i])) held.push_back(i);
        }
        EXPECT_EQ(held, expected);
      }
    }
  }
  // The logs are not so plain that most queries find all or nothing.
  EXPECT_GT(queries_with_some, QUERIES.size() * 6 * 2 / 3);
}

// Rows that count what the search asks of them.
class CountingRows final : public logstore::RowSource {
 public:
  explicit CountingRows(const logstore::RowSource& rows) : rows_(rows) {}
  std::size_t size() const override { return rows_.size(); }
  std::shared_ptr<const parser::FixMessage> message(std::size_t i) const override {
    ++records;
    return rows_.message(i);
  }
  std::string msg_type(std::size_t i) const override { return rows_.msg_type(i); }
  logstore::OrderIds order_ids(std::size_t i) const override { return rows_.order_ids(i); }
  std::string source(std::size_t i) const override {
    ++texts;
    return rows_.source(i);
  }
  logstore::Growth growth() const override { return rows_.growth(); }

  mutable std::size_t records = 0;
  mutable std::size_t texts = 0;

 private:
  const logstore::RowSource& rows_;
};

// The sample session: 15 messages, of which five ExecutionReports (two of them fills, 39=2), three
// NewOrderSingles and five session-level messages.
TEST(FieldFind, ReadsATextOnlyWhereTheTypeLetsItThroughAndParsesNoRecordItsBytesDecide) {
  const logstore::MessageRows sample(parser::parse_messages(app::sample_text()));
  const struct {
    const char* query;
    Positions expected;
    std::size_t texts;  // the rows of the type asked for, or every row
  } cases[] = {
      {"39=2", {6, 9}, 15},
      {"39=2 35=8", {6, 9}, 5},
      {"150=2 35=8 39=2", {6, 9}, 5},
      {"39=2 35=D", {}, 3},
      {"is:possdup 35=D", {}, 3},
      {"39=2 is:admin", {}, 5},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.query);
    const CountingRows rows(sample);
    EXPECT_EQ(find_matches(parsed(c.query), rows), c.expected);
    EXPECT_EQ(rows.texts, c.texts);
    EXPECT_EQ(rows.records, 0u);
  }
}

}  // namespace
}  // namespace tagwright::query
