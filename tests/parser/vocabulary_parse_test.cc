// Parsing with a richer vocabulary: the version each message is named by, the summary members
// that come from names, and that the built-in vocabulary gives exactly what the parser gave
// without one.

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "dictionary/vocabulary.h"
#include "engine_log.h"
#include "parser/parse_message.h"
#include "parser/parse_messages.h"

namespace tagwright::parser {
namespace {

using dictionary::DictionaryMode;
using dictionary::make_vocabulary;

// Tags each standard version adds and every later one keeps, unknown to the built-in tables and
// to FIXT.1.1: how many of them a message's fields are named by tells its version.
constexpr std::string_view PROBE_TAGS[] = {"147", "214", "220", "661", "957", "1140", "1427"};
constexpr std::string_view PROBE_NAMES[] = {"Subject",   "SettlInstRefID", "BenchmarkCurveCurrency", "AllocAcctIDSource",
                                            "NoStrategyParameters", "MaxTradeVol", "SideExecID"};

std::string probe_message(std::string_view begin_string, std::string_view extra = "") {
  std::string message = "8=" + std::string(begin_string) + "|9=99|35=D|" + std::string(extra);
  for (std::string_view tag : PROBE_TAGS) message += std::string(tag) + "=x|";
  return message + "10=000|";
}

// How many probe tags the last message of `log` names, or -1 when the named ones are not the
// first ones.
int probes_named(const FixMessage& message) {
  int named = 0;
  bool unnamed_seen = false;
  for (const FixField& field : message.fields) {
    for (std::size_t i = 0; i < std::size(PROBE_TAGS); ++i) {
      if (field.tag != PROBE_TAGS[i]) continue;
      if (field.tag_name == PROBE_NAMES[i]) {
        if (unnamed_seen) return -1;
        ++named;
      } else {
        EXPECT_EQ(field.tag_name, "Unknown") << field.tag;
        unnamed_seen = true;
      }
    }
  }
  return named;
}

TEST(VocabularyParse, NamesEachMessageByItsVersion) {
  const std::string logon_fix50 = "8=FIXT.1.1|9=70|35=A|34=1|98=0|108=30|1137=7|10=000|";
  const std::string logon_sp1 = "8=FIXT.1.1|9=70|35=A|34=2|98=0|108=30|1137=8|10=000|";
  struct Case {
    std::string log;  // the last message is the one looked at
    int named;        // how many of PROBE_TAGS its version names
  };
  const Case cases[] = {
      {probe_message("FIX.4.0"), 0},
      {probe_message("FIX.4.1"), 1},
      {probe_message("FIX.4.2"), 2},
      {probe_message("FIX.4.3"), 3},
      {probe_message("FIX.4.4"), 4},
      {probe_message("FIX.5.0"), 5},
      {probe_message("FIX.5.0SP1"), 6},
      {probe_message("FIX.5.0SP2"), 7},
      {probe_message("FIX.9.9"), 0},
      // FIXT.1.1: the message's ApplVerID, anywhere in it.
      {probe_message("FIXT.1.1", "1128=6|"), 4},
      {probe_message("FIXT.1.1", "1128=2|"), 0},
      {"8=FIXT.1.1|9=99|35=D|147=x|214=x|220=x|661=x|957=x|1140=x|1427=x|1128=4|10=000|", 2},
      {probe_message("FIXT.1.1", " 1128=5 |"), 3},
      // ... else the DefaultApplVerID of the latest Logon before it ...
      {logon_fix50 + probe_message("FIXT.1.1"), 5},
      {logon_fix50 + logon_sp1 + probe_message("FIXT.1.1"), 6},
      {logon_fix50 + probe_message("FIXT.1.1", "1128=6|"), 4},
      {logon_fix50 + "8=FIXT.1.1|9=20|35=0|1137=2|10=000|" + probe_message("FIXT.1.1"), 5},
      // ... else FIX 5.0 SP2.
      {probe_message("FIXT.1.1"), 7},
      {probe_message("FIXT.1.1", "11128=6|"), 7},
  };
  const auto& standard = make_vocabulary(DictionaryMode::standard);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.log);
    std::vector<FixMessage> messages = parse_messages(c.log, standard);
    ASSERT_FALSE(messages.empty());
    EXPECT_EQ(probes_named(messages.back()), c.named);
    EXPECT_EQ(messages.back().fields.vocabulary(), standard.id());
  }
}

TEST(VocabularyParse, OneMessageTakesTheDefaultApplVerIdItIsGiven) {
  const auto& standard = make_vocabulary(DictionaryMode::standard);
  const dictionary::ApplVerCode fix44 = dictionary::version_code(dictionary::FixVersion::fix44);
  EXPECT_EQ(probes_named(parse_message(probe_message("FIXT.1.1"), standard, fix44)), 4);
  EXPECT_EQ(probes_named(parse_message(probe_message("FIXT.1.1"), standard)), 7);
  EXPECT_EQ(probes_named(parse_message(probe_message("FIX.4.2"), standard, fix44)), 2);
  EXPECT_EQ(probes_named(parse_message(probe_message("FIXT.1.1"), standard, dictionary::ApplVerCode::other)), 0);
}

// Each record keeps the DefaultApplVerID it was named under, copies too; records named under
// another one differ. The built-in names are the same for every version: its records keep none.
TEST(VocabularyParse, EachRecordKeepsTheDefaultApplVerIdItWasNamedUnder) {
  using dictionary::ApplVerCode;
  const ApplVerCode fix40 = dictionary::version_code(dictionary::FixVersion::fix40);
  const std::string log =
      "8=FIXT.1.1|35=D|\n8=FIXT.1.1|35=A|1137=2|\n8=FIXT.1.1|35=D|\n8=FIXT.1.1|35=A|98=0|\n"
      "8=FIXT.1.1|35=A|1137=X|\n8=FIXT.1.1|35=A|1137=8|1137=|\n8=FIXT.1.1|35=0|1137=9|\n8=FIXT.1.1|35=D|\n";
  const std::vector<ApplVerCode> expected = {ApplVerCode::none,  ApplVerCode::none, fix40, fix40, fix40,
                                             ApplVerCode::other, ApplVerCode::other, ApplVerCode::other};
  const auto& standard = make_vocabulary(DictionaryMode::standard);
  const std::vector<FixMessage> named = parse_messages(log, standard);
  std::vector<ApplVerCode> kept;
  for (const FixMessage& message : named) kept.push_back(FixMessage(message).fields.default_appl_ver_id());
  EXPECT_EQ(kept, expected);
  EXPECT_FALSE(named[2] == parse_message(named[2].fields.source(), standard)) << "named under FIX 4.0, and not";
  EXPECT_EQ(named[2], parse_message(named[2].fields.source(), standard, fix40));

  for (const FixMessage& message : parse_messages(log)) {
    EXPECT_EQ(message.fields.default_appl_ver_id(), ApplVerCode::none);
  }
  EXPECT_EQ(parse_message(named[2].fields.source(), dictionary::built_in_vocabulary(), fix40),
            parse_message(named[2].fields.source()));
}

std::shared_ptr<const dictionary::FixDictionary> venue_dictionary(std::string_view name_of_9071) {
  auto venue = std::make_shared<dictionary::FixDictionary>();
  venue->add_field(9071, name_of_9071);
  venue->add_value(54, "1", "Venue buy");
  venue->add_message({"U7", "VenueQuoteStatus", {}});
  return venue;
}

TEST(VocabularyParse, LabelAndSideComeFromTheChain) {
  struct Case {
    DictionaryMode mode;
    std::string_view log;
    std::string_view label;
    std::string_view side;
  };
  const Case cases[] = {
      {DictionaryMode::built_in, "8=FIX.4.0|35=D|54=1|", "NewOrderSingle", "BUY"},
      {DictionaryMode::standard, "8=FIX.4.0|35=D|54=1|", "OrderSingle", "Buy"},
      {DictionaryMode::standard, "8=FIX.4.4|35=8|150=F|54=2|", "ER FILL", "Sell"},
      {DictionaryMode::standard, "8=FIX.4.4|35=U7|54=9|", "Unknown", "Cross short"},
      {DictionaryMode::standard_and_files, "8=FIX.4.4|35=U7|54=1|", "VenueQuoteStatus", "Venue buy"},
      {DictionaryMode::standard_and_files, "8=FIX.4.4|35=D|54=2|", "NewOrderSingle", "Sell"},
      {DictionaryMode::standard_and_files, "8=FIX.4.4|35=8|150=4|", "ER CANCELED", ""},
  };
  const auto& files = make_vocabulary(DictionaryMode::standard_and_files, {venue_dictionary("VenueTag")});
  for (const Case& c : cases) {
    SCOPED_TRACE(c.log);
    const auto& vocabulary = c.mode == DictionaryMode::standard_and_files ? files : make_vocabulary(c.mode);
    FixMessage message = parse_message(c.log, vocabulary);
    EXPECT_EQ(message.label, c.label);
    EXPECT_EQ(message.side, c.side);
  }
}

TEST(VocabularyParse, CopiesKeepTheVocabulary) {
  const auto& standard = make_vocabulary(DictionaryMode::standard);
  std::vector<FixMessage> parsed = parse_messages("8=FIXT.1.1|35=A|1137=9|58=hi|", standard);
  ASSERT_EQ(parsed.size(), 1u);
  const FixMessage& original = parsed[0];
  ASSERT_EQ(original.fields[2].tag_name, "DefaultApplVerID");

  FixMessage copy = original;
  FixMessage assigned;
  assigned = original;
  FieldList fields_copy = original.fields;
  FixMessage moved_from = original;
  FixMessage moved = std::move(moved_from);
  for (const FieldList* fields : {&copy.fields, &assigned.fields, &fields_copy, &moved.fields}) {
    EXPECT_EQ(fields->vocabulary(), standard.id());
    EXPECT_EQ((*fields)[2].tag_name, "DefaultApplVerID");
    EXPECT_EQ(*fields, original.fields);
  }
}

TEST(VocabularyParse, SameRecordsOfDifferentVocabulariesDiffer) {
  const auto& alpha = make_vocabulary(DictionaryMode::standard_and_files, {venue_dictionary("AlphaTag")});
  const auto& beta = make_vocabulary(DictionaryMode::standard_and_files, {venue_dictionary("BetaTag")});
  FixMessage a = parse_message("8=FIX.4.4|9071=x|", alpha);
  FixMessage b = parse_message("8=FIX.4.4|9071=x|", beta);
  EXPECT_EQ(a.fields[1].tag_name, "AlphaTag");
  EXPECT_EQ(b.fields[1].tag_name, "BetaTag");
  EXPECT_NE(a.fields, b.fields);
  EXPECT_EQ(a.fields, parse_message("8=FIX.4.4|9071=x|", alpha).fields);
}

// The built-in vocabulary given explicitly changes nothing, in any of the parser's layouts.
TEST(VocabularyParse, BuiltInVocabularyGivesWhatTheParserGaveWithoutOne) {
  const test_support::EngineLogOptions logs[] = {
      {200'000, '|', false, 1},
      {200'000, '\x01', true, 2},
      {50'000, '|', true, 3},
  };
  const auto& built_in = dictionary::built_in_vocabulary();
  for (const auto& options : logs) {
    std::string log = test_support::engine_log(options);
    std::vector<FixMessage> without = parse_messages(log);
    std::vector<FixMessage> with = parse_messages(log, built_in);
    ASSERT_GT(without.size(), 100u);
    EXPECT_EQ(without, with);
    auto keep_going = [](std::size_t) { return true; };
    EXPECT_EQ(parse_messages(log, built_in, keep_going, 4096), without);
    for (std::size_t i = 0; i < without.size(); i += 97) {
      EXPECT_EQ(parse_message(without[i].fields.source(), built_in), parse_message(without[i].fields.source()));
      EXPECT_EQ(with[i].fields.vocabulary(), dictionary::BUILT_IN_VOCABULARY);
    }
  }
}

// A tag is named alike wherever it stands in a message, also as its very last bytes, and as
// the vocabulary names the same text asked on its own: tags of every length, with and
// without a leading zero, and with bytes that only look like digits.
TEST(VocabularyParse, NamesATagAlikeWhereverItStands) {
  const std::string_view tags[] = {"1",  "9",  "10", "35",  "99",  "100", "447", "999",         "1000", "1128",
                                   "0",  "00", "01", "010", "a",   "1a",  "a1",  "12b",         "3:",   "/9",
                                   "9~", " 5", "5 ", "",    "", "1Â ", "Ù£", "55â"};
  const dictionary::Vocabulary* vocabularies[] = {&dictionary::built_in_vocabulary(),
                                                  &make_vocabulary(DictionaryMode::standard)};
  for (const dictionary::Vocabulary* vocabulary : vocabularies) {
    const dictionary::MessageContext context{"FIX.4.4", "", dictionary::ApplVerCode::none, ""};
    for (std::string_view tag : tags) {
      SCOPED_TRACE("tag \"" + std::string(tag) + "\"");
      const std::string trimmed(tag.substr(tag.find_first_not_of(' ') == std::string_view::npos
                                               ? tag.size()
                                               : tag.find_first_not_of(' ')));
      const std::string_view expected = vocabulary->text(vocabulary->tag_name_id(context, trimmed));
      const FixMessage middle = parse_message("8=FIX.4.4|" + std::string(tag) + "=x|35=D|10=000|", *vocabulary);
      const FixMessage last = parse_message("8=FIX.4.4|35=D|" + std::string(tag) + "=", *vocabulary);
      ASSERT_EQ(middle.fields.size(), 4u);
      ASSERT_EQ(last.fields.size(), 3u);
      EXPECT_EQ(middle.fields[1].tag, trimmed);
      EXPECT_EQ(middle.fields[1].tag_name, expected);
      EXPECT_EQ(last.fields[2].tag_name, expected);
    }
  }
}

}  // namespace
}  // namespace tagwright::parser
