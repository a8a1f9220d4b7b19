// The detail panel with a richer vocabulary: repeating groups, counts, BodyLength and CheckSum,
// and the required fields a message lacks.

#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "components/detail/detail_panel.h"
#include "format/raw_text.h"
#include "dictionary/dictionary.h"
#include "dictionary/standard_dictionary.h"
#include "dictionary/text_ids.h"
#include "fixt_session.h"
#include "parser/parse_message.h"
#include "parser/parse_messages.h"
#include "ui/test_renderer.h"

namespace tagwright::components::detail {
namespace {

using dictionary::DictionaryMode;
using dictionary::FixDictionary;
using parser::FixMessage;
using ui::TestNode;

// A vocabulary that asks the same dictionaries for every message and names fields as the
// built-in one does.
class FixedVocabulary : public dictionary::Vocabulary {
 public:
  // Keeps the mode and the dictionary pointers as given. The dictionaries must outlive the
  // vocabulary, which each test ensures by declaring the dictionary first.
  FixedVocabulary(DictionaryMode mode, std::vector<const FixDictionary*> dictionaries)
      : Vocabulary(42), mode_(mode), dictionaries_(std::move(dictionaries)) {}
  DictionaryMode mode() const override { return mode_; }
  // Ignores the message context, so every message in a test is checked against the same
  // dictionaries, whatever its version or session.
  std::vector<const FixDictionary*> dictionaries_for(const dictionary::MessageContext&) const override {
    return dictionaries_;
  }
  // Takes no account of the context: the name is looked up by the tag's number alone.
  dictionary::TextId tag_name_id(const dictionary::MessageContext&, std::string_view tag) const override {
    return dictionary::tag_name_id(dictionary::tag_key_number(tag));
  }
  dictionary::TextId value_description_id(const dictionary::MessageContext&, std::string_view tag,
                                           std::string_view value) const override {
    return dictionary::value_description_id(dictionary::tag_key_number(tag), value);
  }
  std::string_view text(dictionary::TextId id) const override { return dictionary::text(id); }
  // With nullptr, the panel gets no chain names for any message.
  const dictionary::ChainNames* names_for(const dictionary::MessageContext&) const override { return nullptr; }

 private:
  DictionaryMode mode_;
  std::vector<const FixDictionary*> dictionaries_;
};

// NewOrderSingle requiring ClOrdID, Symbol and Side, with parties (453, entries begin with 448)
// holding party sub-IDs (802, entries begin with 523).
FixDictionary venue() {
  // The message entry lists NewOrderSingle's required tags in the order in which missing ones are
  // drawn. A message holding only 35 and 54 therefore lacks 11, 55, 7001 and 52, in that order.
  FixDictionary dictionary;
  dictionary.add_field(453, "NoPartyIDs");
  dictionary.add_field(55, "Symbol");
  // A name holding markup lets NamesAndValuesReachThePageAsText check that dictionary names reach
  // the page as text.
  dictionary.add_field(7001, "<b>VenueFlag</b>");
  dictionary.add_message({"D", "NewOrderSingle", {35, 11, 55, 54, 7001, 52}});
  // Each group is given as its count tag, the tag that begins an entry, then the entry's tags. 802
  // is one of 453's entry tags, so its entries are drawn one level deeper.
  dictionary.add_group({453, 448, {448, 447, 452, 802}});
  dictionary.add_group({802, 523, {523, 803}});
  return dictionary;
}

// Mounts the panel on one fixed message; skip is the only input a test can change afterwards.
struct Detail {
  ui::TestRenderer r;
  ui::Signal<bool> skip = r.signal(false);

  Detail(FixMessage message, const dictionary::Vocabulary* vocabulary) {
    // The message is moved into one shared record at mount, so every render of the root passes the
    // panel the same pointer.
    r.mount({"test::root", [m = std::make_shared<const FixMessage>(std::move(message)), s = skip, vocabulary] {
               return detail_panel({.message = m, .skip_common_fields = s, .vocabulary = vocabulary});
             }});
  }

  // Each row of the table as a line: two spaces per group level, then "[N of M]" for an entry
  // row, else "tag=value", the Value Description in parentheses when there is one, and "!" when
  // the row is marked as failing a check. A missing field's row shows its name instead of "=".
  std::vector<std::string> drawn() const {
    std::vector<std::string> lines;
    for (const TestNode* row : r.query_all(".tbl-body .tbl-row")) {
      std::string line;
      // Checks depths 1 to 6 and assigns rather than appends, so the deepest class found sets the
      // indent. A row deeper than 6 gets no indent.
      for (int depth = 1; depth <= 6; ++depth) {
        if (row->has_class("group-depth-" + std::to_string(depth))) line = std::string(2 * depth, ' ');
      }
      const auto cells = row->children();
      // An entry row holds its position in cell 0 and an optional note in cell 1, which follows
      // after a space, as in "[1 of 1] does not begin with the group's first field".
      if (row->has_class("group-entry")) {
        line += "[" + cells.at(0)->text_content() + "]";
        if (!cells.at(1)->text_content().empty()) line += " " + cells.at(1)->text_content();
        lines.push_back(line);
        continue;
      }
      const std::string description = cells.at(3)->text_content();
      line += cells.at(0)->text_content();
      // A missing-required row has no value, so its name from cell 1 takes the place of "=value",
      // giving "11 ClOrdID".
      line += row->has_class("missing-required") ? " " + cells.at(1)->text_content() : "=" + cells.at(2)->text_content();
      if (!description.empty()) line += " (" + description + ")";
      if (row->has_class("check-failed")) line += " !";
      lines.push_back(line);
    }
    return lines;
  }
};

// Two party entries: the first (448=BRK) holds a sub-ID group of one entry (523=desk, 803=4) and
// then 452=1, which the expected drawing shows back at depth 1 after the nested entry, so 452
// still belongs to the first party entry.
constexpr std::string_view ORDER_WITH_PARTIES =
    "35=D|11=A1|453=2|448=BRK|447=D|802=1|523=desk|803=4|452=1|448=TRD|447=D|452=11|55=IBM|54=1|7001=Y|52=x";

TEST(DetailChecks, GroupEntriesAreIntroducedAndIndented) {
  const FixDictionary dictionary = venue();
  const FixedVocabulary vocabulary(DictionaryMode::standard_and_files, {&dictionary});
  Detail d(parser::parse_message(ORDER_WITH_PARTIES), &vocabulary);
  EXPECT_EQ(d.drawn(), (std::vector<std::string>{"35=D (NewOrderSingle)", "11=A1", "453=2", "  [1 of 2]", "  448=BRK",
                                                 "  447=D", "  802=1", "    [1 of 1]", "    523=desk", "    803=4",
                                                 "  452=1", "  [2 of 2]", "  448=TRD", "  447=D", "  452=11", "55=IBM",
                                                 "54=1 (BUY)", "7001=Y", "52=x"}));
  // The rows are numbered for screen readers as they stand, entry rows included.
  const auto rows = d.r.query_all(".tbl-body .tbl-row");
  // The header counts as row 1, so the 19 body rows give aria-rowcount 20, and the last row's
  // index is 20.
  EXPECT_EQ(d.r.get(".table-wrap").attr("aria-rowcount"), std::to_string(rows.size() + 1));
  EXPECT_EQ(rows.back()->attr("aria-rowindex"), std::to_string(rows.size() + 1));
  // Row 3 is "[1 of 2]": an entry row carries group-entry beside its depth class, while a
  // top-level row carries neither.
  EXPECT_EQ(rows.at(3)->attr("class"), "tbl-row tbl-detail-row group-entry group-depth-1");
  EXPECT_EQ(rows.at(4)->attr("class"), "tbl-row tbl-detail-row group-depth-1");
  EXPECT_EQ(rows.at(0)->attr("class"), "tbl-row tbl-detail-row");
}

TEST(DetailChecks, FailedChecksSaySoInTheValueDescription) {
  struct Case {
    const char* name;
    std::string_view text;
    std::vector<std::string> drawn;
  };
  // Failed checks are written into the Value Description and marked "!". In the first case, 453=3
  // is compared with the two 448 entries found. In the second, 447 still opens an entry although
  // it is not 448, so one entry is counted. In the BodyLength and CheckSum cases, only the wrong
  // field of the two is marked. Missing required fields are appended after the last field in
  // dictionary order; venue() adds no names for 11 and 52, yet their rows are named.
  const Case cases[] = {
      {"count too high",
       "35=D|11=A|453=3|448=X|448=Y|55=IBM|54=1|7001=Y|52=x",
       {"35=D (NewOrderSingle)", "11=A", "453=3 (3 entries expected, 2 found) !", "  [1 of 2]", "  448=X",
        "  [2 of 2]", "  448=Y", "55=IBM", "54=1 (BUY)", "7001=Y", "52=x"}},
      {"count not a number and an entry without its first field",
       "35=D|11=A|453=x|447=D|55=IBM|54=1|7001=Y|52=x",
       {"35=D (NewOrderSingle)", "11=A", "453=x (count is not a number; 1 entry found) !",
        "  [1 of 1] does not begin with the group's first field", "  447=D", "55=IBM", "54=1 (BUY)", "7001=Y",
        "52=x"}},
      {"wrong CheckSum",
       "8=FIX.4.2|9=65|35=A|49=SERVER|56=CLIENT|34=177|52=20090107-18:15:16|98=0|108=30|10=063|",
       {"8=FIX.4.2", "9=65", "35=A (Logon)", "49=SERVER", "56=CLIENT", "34=177", "52=20090107-18:15:16",
        "98=0 (NONE OTHER)", "108=30", "10=063 (wrong: should be 062) !"}},
      {"wrong BodyLength",
       "8=FIX.4.2|9=64|35=A|49=SERVER|56=CLIENT|34=177|52=20090107-18:15:16|98=0|108=30|10=061|",
       {"8=FIX.4.2", "9=64 (wrong: should be 65) !", "35=A (Logon)", "49=SERVER", "56=CLIENT", "34=177",
        "52=20090107-18:15:16", "98=0 (NONE OTHER)", "108=30", "10=061"}},
      {"missing required fields after the last field, named by the dictionary",
       "35=D|453=1|448=X|54=1",
       {"35=D (NewOrderSingle)", "453=1", "  [1 of 1]", "  448=X", "54=1 (BUY)",
        "11 ClOrdID (missing (required)) !", "55 Symbol (missing (required)) !",
        "7001 <b>VenueFlag</b> (missing (required)) !", "52 SendingTime (missing (required)) !"}},
  };
  const FixDictionary dictionary = venue();
  const FixedVocabulary vocabulary(DictionaryMode::standard_and_files, {&dictionary});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    // A fresh Detail per case, so no state carries over between messages.
    Detail d(parser::parse_message(c.text), &vocabulary);
    EXPECT_EQ(d.drawn(), c.drawn);
  }
}

TEST(DetailChecks, NamesAndValuesReachThePageAsText) {
  const FixDictionary dictionary = venue();
  const FixedVocabulary vocabulary(DictionaryMode::standard_and_files, {&dictionary});
  // The value carries an img element and 7001's dictionary name carries a b element; neither may
  // become an element. 7001 is missing from this message, so its name reaches the page only
  // through the missing-required row, escaped in the markup.
  Detail d(parser::parse_message("35=D|453=1|448=<img src=x onerror=alert(1)>"), &vocabulary);
  EXPECT_EQ(d.r.query("b"), nullptr);
  EXPECT_EQ(d.r.query("img"), nullptr);
  EXPECT_NE(d.r.get(".tbl-body").markup().find("&lt;b&gt;VenueFlag&lt;/b&gt;"), std::string::npos);
  EXPECT_EQ(d.r.get_by_text("<img src=x onerror=alert(1)>").tag(), "span");
}

TEST(DetailChecks, SkipCommonFieldsHidesTheirRowsMissingOrNot) {
  const FixDictionary dictionary = venue();
  // Standard mode here. With skip on, 8, 9 and 10 leave, and so does the missing 52 SendingTime
  // row, while the other missing rows stay.
  const FixedVocabulary vocabulary(DictionaryMode::standard, {&dictionary});
  Detail d(parser::parse_message("8=FIX.4.4|9=5|35=D|453=1|448=X|54=1|10=000|"), &vocabulary);
  // Only the signal changes here, and step lets the panel render again before the rows are read.
  d.skip.set(true);
  d.r.step();
  EXPECT_EQ(d.drawn(), (std::vector<std::string>{"35=D (NewOrderSingle)", "453=1", "  [1 of 1]", "  448=X",
                                                 "54=1 (BUY)", "11 ClOrdID (missing (required)) !",
                                                 "55 Symbol (missing (required)) !",
                                                 "7001 <b>VenueFlag</b> (missing (required)) !"}));
}

TEST(DetailChecks, RawTextStaysTheMessageAsItIs) {
  const FixDictionary dictionary = venue();
  const FixedVocabulary vocabulary(DictionaryMode::standard_and_files, {&dictionary});
  // 453=3 with one entry fails the count check in the table, yet the Raw Text must still be
  // exactly raw_text of the message.
  const FixMessage message = parser::parse_message("8=FIX.4.4|9=1|35=D|453=3|448=X|10=000|");
  Detail d(message, &vocabulary);
  d.r.click(d.r.get_by_text("Raw Text"));
  EXPECT_EQ(d.r.get("pre.raw-text").text_content(), format::raw_text(message));
}

TEST(DetailChecks, BuiltInOrNoVocabularyShowsTheFieldsAsTheyAre) {
  const FixDictionary dictionary = venue();
  const FixedVocabulary built_in(DictionaryMode::built_in, {&dictionary});
  const FixMessage message = parser::parse_message(
      "8=FIX.4.2|9=60|35=D|453=3|448=X|447=D|11=A|10=001|");
  Detail plain(message, nullptr);
  Detail with_built_in(message, &built_in);
  // Built-in mode must draw exactly what no vocabulary draws, so 453=3 with one entry gets no
  // entry rows, no indent and no failed check.
  EXPECT_EQ(with_built_in.r.get(".panel-detail").markup(), plain.r.get(".panel-detail").markup());
  EXPECT_EQ(plain.drawn(), (std::vector<std::string>{"8=FIX.4.2", "9=60", "35=D (NewOrderSingle)", "453=3",
                                                     "448=X", "447=D", "11=A", "10=001"}));
}

TEST(DetailChecks, StandardDictionaryShowsARealMessagesGroups) {
  const FixedVocabulary vocabulary(DictionaryMode::standard,
                                   {dictionary::standard_dictionary(dictionary::FixVersion::fix44).get()});
  // In the FIX 4.4 standard dictionary, 268's entries begin with 279, so each 279 opens an entry
  // of 279, 269 and 270.
  Detail d(parser::parse_message("8=FIX.4.4|9=89|35=X|49=A|56=B|34=2|52=20240101-00:00:00|268=2|279=0|269=0|270=10.5|"
                                 "279=2|269=1|270=10.6|10=045|"),
           &vocabulary);
  EXPECT_EQ(d.drawn(), (std::vector<std::string>{"8=FIX.4.4", "9=89", "35=X (MarketDataIncrementalRefresh)", "49=A",
                                                 "56=B", "34=2", "52=20240101-00:00:00", "268=2", "  [1 of 2]",
                                                 "  279=0", "  269=0", "  270=10.5", "  [2 of 2]", "  279=2",
                                                 "  269=1", "  270=10.6", "10=045"}));
}

// A FIXT session's message is checked by the version its session's Logon chose: FIX 4.0 requires
// no TransactTime (60) in a NewOrderSingle, FIX 5.0 SP2 (also the version without a Logon) does.
TEST(DetailChecks, AFixtSessionsMessageIsCheckedByTheVersionItsLogonChose) {
  using namespace test_support;
  const std::string order(ORDER_WITHOUT_TRANSACT_TIME);
  struct Case {
    std::string log;
    std::vector<std::string> failed;
  };
  const std::vector<std::string> lacks_transact_time = {"60 TransactTime (missing (required)) !"};
  const Case cases[] = {
      {std::string(FIX40_LOGON) + "\n" + order, {}},
      {std::string(FIX50SP2_LOGON) + "\n" + order, lacks_transact_time},
      {order, lacks_transact_time},
  };
  // One vocabulary both parses the log and draws the order, so the Logon before the order decides
  // which version the order is checked by.
  const auto& standard = dictionary::make_vocabulary(DictionaryMode::standard);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.log);
    // back() is the order, the last message in each log.
    Detail d(parser::parse_messages(c.log, standard).back(), &standard);
    std::vector<std::string> failed;
    for (const std::string& line : d.drawn()) {
      if (line.ends_with(" !")) failed.push_back(line);
    }
    EXPECT_EQ(failed, c.failed);
    // 14 rows for the order's fields plus one per missing field: 14 after the FIX 4.0 Logon, 15
    // otherwise.
    EXPECT_EQ(d.drawn().size(), 14 + c.failed.size()) << "every field and the missing ones";
  }
}

}  // namespace
}  // namespace tagwright::components::detail
