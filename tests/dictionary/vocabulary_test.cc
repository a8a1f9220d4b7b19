// Which dictionary answers in each mode: the custom files first, then the standard dictionary of
// the message's version (under FIXT.1.1 the application version's, then the session layer's),
// then the built-in tables.

#include "dictionary/vocabulary.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "dictionary/dictionary.h"

namespace tagwright::dictionary {
namespace {

// A venue's file: renames a standard tag, adds a long one, redescribes a Side and names a
// message type of its own.
std::shared_ptr<const FixDictionary> venue_dictionary() {
  // Tag 54 is added under its standard name, so only its value 1 changes and value 2 is left to
  // the dictionaries below; 63 is renamed, and 9071 is a tag no standard dictionary names.
  auto venue = std::make_shared<FixDictionary>();
  venue->source = "venue.xml";
  venue->add_field(63, "VenueSettlement");
  venue->add_field(9071, "VenueSessionTag");
  venue->add_field(54, "Side");
  venue->add_value(54, "1", "Venue buy");
  // The messages carry empty required lists, since only their names are read; D replaces the
  // standard name, while 8 still comes from below.
  venue->add_message({"U7", "VenueQuoteStatus", {}});
  venue->add_message({"D", "VenueOrder", {}});
  return venue;
}

// The files vocabulary is built once and kept by reference in a function-local static, so every
// call in that mode sees the same object. Other modes are asked of make_vocabulary each time, and
// it returns one vocabulary per mode.
const Vocabulary& vocabulary_of(DictionaryMode mode) {
  static const Vocabulary& WITH_FILES = make_vocabulary(DictionaryMode::standard_and_files, {venue_dictionary()});
  return mode == DictionaryMode::standard_and_files ? WITH_FILES : make_vocabulary(mode);
}

struct Case {
  DictionaryMode mode;
  MessageContext message;
  std::string_view tag;
  std::string_view value;
  std::string_view name;
  std::string_view description;
};

constexpr DictionaryMode BUILT_IN = DictionaryMode::built_in;
constexpr DictionaryMode STANDARD = DictionaryMode::standard;
constexpr DictionaryMode FILES = DictionaryMode::standard_and_files;
// These contexts give only the BeginString, and for FIXT the ApplVerID text; the other two fields
// stay none or empty.
const MessageContext FIX40{"FIX.4.0", "", ApplVerCode::none, ""};
const MessageContext FIX42{"FIX.4.2", "", ApplVerCode::none, ""};
const MessageContext FIX43{"FIX.4.3", "", ApplVerCode::none, ""};
const MessageContext FIX44{"FIX.4.4", "", ApplVerCode::none, ""};
// ApplVerID 4 under FIXT.1.1 leads to the FIX.4.2 dictionary, followed by the session layer's.
const MessageContext FIXT_FIX42{"FIXT.1.1", "4", ApplVerCode::none, ""};
// A BeginString with no standard dictionary, so standard mode falls straight to the built-in
// tables and files mode has only the files.
const MessageContext NO_VERSION{"FIX.9.9", "", ApplVerCode::none, ""};

// Modes differ even for one tag: value 1 of 54 reads BUY from the built-in tables, Buy from FIX
// 4.4 and Venue buy from the venue file, and the name of 63 shifts with both mode and version.
TEST(Vocabulary, AnswersFromTheFirstDictionaryOfItsChainThatKnows) {
  const Case cases[] = {
      // The built-in tables, whatever the version.
      {BUILT_IN, FIX43, "63", "", "SettlType", ""},
      {BUILT_IN, FIX42, "22", "", "SecurityIDSource", ""},
      {BUILT_IN, FIX44, "54", "1", "Side", "BUY"},
      {BUILT_IN, FIX44, "35", "D", "MsgType", "NewOrderSingle"},
      {BUILT_IN, FIX44, "9071", "", "Unknown", ""},
      {BUILT_IN, FIX44, "451", "", "Unknown", ""},
      // The standard dictionary of the message's version over the built-in tables.
      {STANDARD, FIX43, "63", "", "SettlmntTyp", ""},
      {STANDARD, FIX44, "63", "", "SettlType", ""},
      {STANDARD, FIX42, "22", "", "IDSource", ""},
      {STANDARD, FIX44, "451", "", "NetChgPrevDay", ""},
      {STANDARD, FIX44, "54", "1", "Side", "Buy"},
      {STANDARD, FIX44, "35", "D", "MsgType", "NewOrderSingle"},
      {STANDARD, FIX40, "35", "D", "MsgType", "OrderSingle"},
      {STANDARD, FIX44, "150", "F", "ExecType", "Trade (partial fill or fill)"},
      // What the version lacks, the built-in tables give.
      {STANDARD, FIX40, "141", "", "ResetSeqNumFlag", ""},
      {STANDARD, FIX44, "35", "ZZ", "MsgType", "Unknown"},
      {STANDARD, FIX44, "9071", "", "Unknown", ""},
      // FIXT.1.1: the application version's dictionary, then the session layer's.
      {STANDARD, FIXT_FIX42, "22", "", "IDSource", ""},
      {STANDARD, FIXT_FIX42, "1137", "", "DefaultApplVerID", ""},
      {STANDARD, FIX42, "1137", "", "Unknown", ""},
      // No standard dictionary for the version: the built-in tables.
      {STANDARD, NO_VERSION, "63", "", "SettlType", ""},
      {STANDARD, NO_VERSION, "54", "1", "Side", "BUY"},
      // The files over the standard dictionary, also without a version.
      {FILES, FIX43, "63", "", "VenueSettlement", ""},
      {FILES, FIX43, "22", "", "SecurityIDSource", ""},
      {FILES, FIX44, "9071", "", "VenueSessionTag", ""},
      {FILES, FIX44, "54", "1", "Side", "Venue buy"},
      {FILES, FIX44, "54", "2", "Side", "Sell"},
      {FILES, FIX44, "35", "D", "MsgType", "VenueOrder"},
      {FILES, FIX44, "35", "U7", "MsgType", "VenueQuoteStatus"},
      {FILES, FIX44, "35", "8", "MsgType", "ExecutionReport"},
      {FILES, NO_VERSION, "9071", "", "VenueSessionTag", ""},
      {FILES, NO_VERSION, "54", "2", "Side", "SELL"},
      // Only plain decimal tags of up to nine digits are numbers.
      {FILES, FIX44, "09071", "", "Unknown", ""},
      {FILES, FIX44, "+9071", "", "Unknown", ""},
      {FILES, FIX44, "9071 ", "", "Unknown", ""},
      {FILES, FIX44, "1000009071", "", "Unknown", ""},
      {STANDARD, FIX44, "", "", "Unknown", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message() << static_cast<int>(c.mode) << " " << c.message.begin_string << " "
                                      << c.message.appl_ver_id << " " << c.tag << "=" << c.value);
    const Vocabulary& vocabulary = vocabulary_of(c.mode);
    // Both lookups return ids, which are read back as text through the same vocabulary that gave
    // them.
    EXPECT_EQ(vocabulary.text(vocabulary.tag_name_id(c.message, c.tag)), c.name);
    EXPECT_EQ(vocabulary.text(vocabulary.value_description_id(c.message, c.tag, c.value)), c.description);
  }
}

// The built-in vocabulary has no chain, so names_for gives null and dictionaries_for gives
// nothing. Each of its answers must equal the free tag_name and value_description functions, odd
// tags such as 035 included.
TEST(Vocabulary, BuiltInAnswersAsTheDictionaryFunctions) {
  const Vocabulary& built_in = built_in_vocabulary();
  EXPECT_EQ(built_in.id(), BUILT_IN_VOCABULARY);
  EXPECT_EQ(built_in.mode(), DictionaryMode::built_in);
  EXPECT_TRUE(built_in.dictionaries_for(FIX44).empty());
  EXPECT_EQ(built_in.names_for(FIX44), nullptr);
  for (std::string_view tag : {"35", "54", "39", "150", "9071", "035", "999"}) {
    for (std::string_view value : {"1", "2", "D", "F", "AE", ""}) {
      EXPECT_EQ(built_in.text(built_in.tag_name_id(FIX44, tag)), tag_name(tag));
      EXPECT_EQ(built_in.text(built_in.value_description_id(FIX44, tag, value)), value_description(tag, value));
    }
  }
}

// Richer vocabularies get their own id and are found again through vocabulary(id), yet
// EMPTY_TEXT_ID and UNKNOWN_TEXT_ID keep the empty and Unknown texts in each.
TEST(Vocabulary, RicherIdsKeepTheMeaningOfTheFirstTwo) {
  for (DictionaryMode mode : {STANDARD, FILES}) {
    const Vocabulary& vocabulary = vocabulary_of(mode);
    EXPECT_EQ(vocabulary.mode(), mode);
    EXPECT_NE(vocabulary.id(), BUILT_IN_VOCABULARY);
    EXPECT_EQ(&dictionary::vocabulary(vocabulary.id()), &vocabulary);
    EXPECT_EQ(vocabulary.text(EMPTY_TEXT_ID), "");
    EXPECT_EQ(vocabulary.text(UNKNOWN_TEXT_ID), "Unknown");
  }
  // make_vocabulary without files returns one object per mode, and for built_in it returns the
  // built-in vocabulary itself.
  EXPECT_EQ(&make_vocabulary(STANDARD), &make_vocabulary(STANDARD));
  EXPECT_EQ(&make_vocabulary(BUILT_IN), &built_in_vocabulary());
}

// A chain lists the files, then the version's dictionary, then under FIXT the session layer; an
// unknown BeginString leaves only the files.
TEST(Vocabulary, ListsTheDictionariesOfEachChainInOrder) {
  const Vocabulary& files = vocabulary_of(FILES);
  auto sources = [&](const MessageContext& message) {
    std::vector<std::string> names;
    for (const FixDictionary* dictionary : files.dictionaries_for(message)) names.push_back(dictionary->source);
    return names;
  };
  EXPECT_EQ(sources(FIX44), (std::vector<std::string>{"venue.xml", "FIX.4.4"}));
  EXPECT_EQ(sources(FIXT_FIX42), (std::vector<std::string>{"venue.xml", "FIX.4.2", "FIXT.1.1"}));
  // With the ApplVerID text empty, the chain comes from the ApplVerCode field instead.
  EXPECT_EQ(sources(MessageContext{"FIXT.1.1", "", version_code(FixVersion::fix50), ""}),
            (std::vector<std::string>{"venue.xml", "FIX.5.0", "FIXT.1.1"}));
  EXPECT_EQ(sources(NO_VERSION), (std::vector<std::string>{"venue.xml"}));
}

// Four threads ask one vocabulary for its FIX.4.3 chain at once; each must get the venue's rename
// of 63 and the standard name for 22, whichever thread works the chain out.
TEST(Vocabulary, ThreadsWorkingOutOneChainGetTheSameAnswers) {
  const Vocabulary& fresh = make_vocabulary(FILES, {venue_dictionary()});
  std::vector<std::string> names(4);
  std::vector<std::thread> threads;
  for (std::size_t i = 0; i < names.size(); ++i) {
    // Each thread captures its own index by value and writes only names[i], so the strings need no
    // lock.
    threads.emplace_back([&, i] {
      const ChainNames* chain = fresh.names_for(FIX43);
      names[i] = std::string(fresh.text(chain->tag_name_id(63))) + "/" + std::string(fresh.text(chain->tag_name_id(22)));
    });
  }
  for (auto& thread : threads) thread.join();
  for (const std::string& name : names) EXPECT_EQ(name, "VenueSettlement/SecurityIDSource");
}

// Texts beyond the 16-bit ids give the built-in answer; all the others their own.
TEST(Vocabulary, TextsBeyondSixteenBitIdsFallBackToTheBuiltInAnswer) {
  constexpr int FIRST_TAG = 100000;
  constexpr int TAGS = 70000;
  auto vast = std::make_shared<FixDictionary>();
  // 70000 names alone exceed the 65536 values a 16-bit TextId holds, so some of these tags cannot
  // get their own id.
  for (int tag = FIRST_TAG; tag < FIRST_TAG + TAGS; ++tag) vast->add_field(tag, "Venue" + std::to_string(tag));
  vast->add_field(63, "VenueSettlement");
  const Vocabulary& vocabulary = make_vocabulary(FILES, {vast});
  const ChainNames* chain = vocabulary.names_for(FIX44);
  std::size_t own = 0;
  // Each tag must read either its own name or Unknown, never another tag's text; own counts how
  // many got an id.
  for (int tag = FIRST_TAG; tag < FIRST_TAG + TAGS; ++tag) {
    std::string_view name = vocabulary.text(chain->tag_name_id(tag));
    if (name == "Venue" + std::to_string(tag)) {
      ++own;
    } else {
      ASSERT_EQ(name, "Unknown") << tag;
    }
  }
  // Both bounds matter: some names fit before the ids ran out, and not all 70000 could.
  EXPECT_GT(own, 0u);
  EXPECT_LT(own, static_cast<std::size_t>(TAGS));
  // Every id was used: what the vast file did not take, the standard dictionary did.
  EXPECT_EQ(vocabulary.text(static_cast<TextId>(0xFFFF)).empty(), false);
}

}  // namespace
}  // namespace tagwright::dictionary
