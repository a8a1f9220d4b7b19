/*
 * Tests how a message's fields are matched to dictionaries. Tag text is turned into a number, and
 * a list of dictionaries is searched in order for a field name. message_dictionaries hands a
 * Vocabulary the message's BeginString, ApplVerID and MsgType, plus the session's default version.
 * The last test plants a recording Vocabulary, so what message_dictionaries asks can be read back
 * after each call.
 */
#include "checks/message_dictionaries.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "parser/parse_message.h"

namespace tagwright::checks {
namespace {

// The test stands in for a vocabulary: it speaks the dictionary's types throughout.
using namespace tagwright::dictionary;

// Only plain decimal digits from 1 up to 999999999 count as a tag. Ten digits, a leading zero, a
// sign, a trailing space, a letter, zero and the empty text all give -1.
TEST(MessageDictionaries, TagNumbers) {
  struct Case {
    std::string_view tag;
    int number;
  };
  const Case cases[] = {{"8", 8},          {"453", 453},       {"7001", 7001},     {"999999999", 999999999},
                        {"1000000000", -1}, {"0453", -1},       {"0", -1},          {"", -1},
                        {"+35", -1},        {"35 ", -1},        {"3a", -1},         {"-1", -1}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tag);
    EXPECT_EQ(tag_number(c.tag), c.number);
  }
}

// The array's order is the search order, so venue's "Ticker" hides standard's "Symbol" for 55. A
// tag that neither dictionary names falls back to a built-in name, as 11 gives ClOrdID. A tag
// nothing names gives "Unknown".
TEST(MessageDictionaries, FirstDictionaryThatNamesATagWins) {
  dictionary::FixDictionary venue;
  venue.add_field(55, "Ticker");
  venue.add_field(7001, "VenueFlag");
  dictionary::FixDictionary standard;
  standard.add_field(55, "Symbol");
  standard.add_field(38, "OrderQty");
  const dictionary::FixDictionary* dictionaries[] = {&venue, &standard};
  EXPECT_EQ(find_field_name(dictionaries, 55), "Ticker");
  EXPECT_EQ(find_field_name(dictionaries, 38), "OrderQty");
  EXPECT_EQ(find_field_name(dictionaries, 7001), "VenueFlag");
  EXPECT_EQ(find_field_name(dictionaries, 11), "ClOrdID") << "the built-in name";
  EXPECT_EQ(find_field_name(dictionaries, 9999), "Unknown");
}

// Records what it is asked.
class AskedVocabulary : public dictionary::Vocabulary {
 public:
  AskedVocabulary() : Vocabulary(9) {}
  DictionaryMode mode() const override { return DictionaryMode::standard; }
  // Copies the three texts into owned strings so that what was asked outlives the temporary parsed
  // message the test passes in. It returns no dictionaries, so the call goes on with none.
  std::vector<const FixDictionary*> dictionaries_for(const MessageContext& message) const override {
    asked = {std::string(message.begin_string), std::string(message.appl_ver_id), std::string(message.msg_type)};
    asked_default = message.default_appl_ver_id;
    return {};
  }
  TextId tag_name_id(const dictionary::MessageContext&, std::string_view) const override { return UNKNOWN_TEXT_ID; }
  TextId value_description_id(const dictionary::MessageContext&, std::string_view, std::string_view) const override {
    return EMPTY_TEXT_ID;
  }
  std::string_view text(TextId) const override { return {}; }
  const ChainNames* names_for(const dictionary::MessageContext&) const override { return nullptr; }

  // Mutable because the overrides are const yet must record each call; each call overwrites what
  // the previous one left.
  mutable std::vector<std::string> asked;
  // Starts at other so the test can tell that a call set it; the second call is expected to leave
  // none.
  mutable ApplVerCode asked_default = ApplVerCode::other;
};

// The session's DefaultApplVerID comes from the record, which keeps the one it was named under.
TEST(MessageDictionaries, VocabularyIsAskedWithTheMessagesVersionAndType) {
  const AskedVocabulary vocabulary;
  const auto& standard = make_vocabulary(DictionaryMode::standard);
  const ApplVerCode fix50sp2 = version_code(FixVersion::fix50sp2);
  // The FIXT message carries ApplVerID 1128=7, and fix50sp2 is passed to the parser as the session
  // default; the vocabulary should see both.
  message_dictionaries(vocabulary, parser::parse_message("8=FIXT.1.1|9=5|35=D|1128=7|10=000", standard, fix50sp2));
  EXPECT_EQ(vocabulary.asked, (std::vector<std::string>{"FIXT.1.1", "7", "D"}));
  EXPECT_EQ(vocabulary.asked_default, fix50sp2);
  // A message with no header fields and no session default gives empty texts and
  // ApplVerCode::none.
  message_dictionaries(vocabulary, parser::parse_message("55=IBM"));
  EXPECT_EQ(vocabulary.asked, (std::vector<std::string>{"", "", ""}));
  EXPECT_EQ(vocabulary.asked_default, ApplVerCode::none);
}

}  // namespace
}  // namespace tagwright::checks
