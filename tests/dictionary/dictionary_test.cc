/*
 * Checks the built-in lookups of FIX names: tag_name, msg_type_name, side_name and
 * value_description. Each lookup takes the text exactly as a message carries it and matches it
 * whole. Leading zeros, spaces, signs or an embedded NUL therefore fall back, to "Unknown" for
 * tags and message types and to an empty string for sides and values. Loops over every possible
 * input pin down how many entries each table knows, and value_description is shown to use
 * msg_type_name for tag 35 and side_name for tag 54.
 */
#include "dictionary/dictionary.h"

#include <gtest/gtest.h>

#include <cctype>
#include <set>
#include <string>
#include <string_view>

namespace tagwright::dictionary {
namespace {

struct Lookup {
  std::string_view input;
  std::string_view expected;
};

TEST(TagName, NamesListedTagsAndFallsBackToUnknown) {
  const Lookup cases[] = {
      {"1", "Account"},           {"8", "BeginString"},       {"10", "CheckSum"},
      {"35", "MsgType"},          {"54", "Side"},             {"22", "SecurityIDSource"},
      {"63", "SettlType"},        {"382", "NoMiscFees"},      {"453", "NoPartyIDs"},
      {"693", "PosReqID"},        {"710", "PosReqID"},        {"706", "QuantityType"},
      {"912", "LastRptRequested"}, {"12", "Unknown"},         {"42", "Unknown"},
      {"62", "Unknown"},          {"1000", "Unknown"},        {"9999", "Unknown"},
      {"0", "Unknown"},           {"", "Unknown"},            {"035", "Unknown"},
      {" 35", "Unknown"},         {"35 ", "Unknown"},         {"+35", "Unknown"},
      {"3 5", "Unknown"},         {"MsgType", "Unknown"},     {std::string_view("35\0", 3), "Unknown"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.input));
    EXPECT_EQ(tag_name(c.input), c.expected);
  }
}

// Tries every number from 0 to 99999 written in decimal. Each known name must be a non-empty run
// of letters and digits, and no known tag may be above 912.
TEST(TagName, KnowsExactly193TagsUpTo912WithNamesOfLettersAndDigits) {
  int known = 0;
  for (int tag = 0; tag <= 99999; ++tag) {
    std::string_view name = tag_name(std::to_string(tag));
    if (name == "Unknown") continue;
    ++known;
    EXPECT_LE(tag, 912);
    EXPECT_FALSE(name.empty());
    // The cast to unsigned char keeps isalnum away from negative values, which it does not accept.
    for (char c : name) EXPECT_TRUE(std::isalnum(static_cast<unsigned char>(c))) << tag << " " << name;
  }
  EXPECT_EQ(known, 193);
}

// The returned view must point into the table, not into the argument: `tag` is changed and then
// destroyed before `name` is read.
TEST(TagName, ResultOutlivesTheArgument) {
  std::string_view name;
  {
    std::string tag = "49";
    name = tag_name(tag);
    tag = "xx";
  }
  EXPECT_EQ(name, "SenderCompID");
}

TEST(MsgTypeName, NamesListedTypesAndFallsBackToUnknown) {
  const Lookup cases[] = {
      {"0", "Heartbeat"},       {"3", "Reject"},          {"8", "ExecutionReport"},
      {"A", "Logon"},           {"D", "NewOrderSingle"},  {"F", "OrderCancelRequest"},
      {"Z", "QuoteCancel"},     {"AA", "QuoteAcknowledgement"}, {"AG", "TradeCaptureReportAck"},
      {"AR", "TradeCaptureReportAck"}, {"AU", "ConfirmationAck"}, {"I", "Unknown"},
      {"O", "Unknown"},         {"U", "Unknown"},         {"AC", "Unknown"},
      {"ZZ", "Unknown"},        {"10", "Unknown"},        {"a", "Unknown"},
      {"aa", "Unknown"},        {" A", "Unknown"},        {"A ", "Unknown"},
      {"", "Unknown"},          {"\xC3\x81", "Unknown"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.input));
    EXPECT_EQ(msg_type_name(c.input), c.expected);
  }
}

// Tries every one-byte and two-byte value, 256 and 65536 of them. The single-byte types must be
// exactly the digits and the capitals other than I, O and U, and the two-byte types just these
// sixteen starting with A.
TEST(MsgTypeName, KnowsDigitsLettersWithoutIOUAndSixteenTwoLetterTypes) {
  std::string singles;
  std::set<std::string> pairs;
  for (int a = 0; a < 256; ++a) {
    std::string one(1, static_cast<char>(a));
    if (msg_type_name(one) != "Unknown") singles += one;
    for (int b = 0; b < 256; ++b) {
      std::string two{static_cast<char>(a), static_cast<char>(b)};
      if (msg_type_name(two) != "Unknown") pairs.insert(two);
    }
  }
  EXPECT_EQ(singles, "0123456789ABCDEFGHJKLMNPQRSTVWXYZ");
  EXPECT_EQ(pairs, (std::set<std::string>{"AA", "AB", "AE", "AG", "AI", "AK", "AL", "AM", "AN", "AO", "AP", "AQ",
                                          "AR", "AS", "AT", "AU"}));
}

TEST(SideName, NamesListedSidesAndFallsBackToEmpty) {
  const Lookup cases[] = {
      {"1", "BUY"},         {"2", "SELL"},        {"3", "BUY MINUS"},  {"4", "SELL PLUS"},
      {"5", "SELL SHORT"},  {"6", "SELL SHORT EXEMPT"}, {"7", "UNDISCLOSED"}, {"8", "CROSS"},
      {"9", "CROSS SHORT"}, {"0", ""},            {"A", ""},           {"01", ""},
      {"10", ""},           {" 1", ""},           {"1 ", ""},          {"", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.input));
    EXPECT_EQ(side_name(c.input), c.expected);
  }
}

// The same value can read differently under different tags: "2" is Filled for 39 but a deprecated
// fill for 150, and "F" is empty for 39 but Trade for 150. A tag without described values, or any
// tag or value with padding, gives an empty string.
TEST(ValueDescription, DescribesTheValuesOfNineTags) {
  struct Case {
    std::string_view tag;
    std::string_view value;
    std::string_view expected;
  };
  const Case cases[] = {
      {"39", "2", "Filled"},
      {"150", "2", "Fill (deprecated)"},
      {"39", "1", "Partially filled"},
      {"150", "1", "Partial fill (deprecated)"},
      {"39", "D", "Accepted for bidding"},
      {"150", "D", "Restated"},
      {"39", "E", "Pending Replace"},
      {"39", "F", ""},
      {"150", "F", "Trade"},
      {"150", "I", "Order Status"},
      {"150", "J", ""},
      {"22", "6", ""},
      {"22", "7", ""},
      {"22", "8", "Exchange Symbol"},
      {"22", "1", "CUSIP"},
      {"40", "P", "Pegged"},
      {"40", "p", ""},
      {"40", "0", ""},
      {"40", "9", "On Basis"},
      {"59", "0", "DAY"},
      {"59", "6", "GTD"},
      {"59", "7", ""},
      {"21", "1", "Automated execution, no intervention"},
      {"21", "3", "Manual order"},
      {"98", "0", "NONE OTHER"},
      {"98", "6", "PEM DES MD5"},
      {"35", "D", "NewOrderSingle"},
      {"35", "ZZ", "Unknown"},
      {"35", "", "Unknown"},
      {"54", "2", "SELL"},
      {"54", "Z", ""},
      {"54", "", ""},
      {"39", "", ""},
      {"55", "MSFT", ""},
      {"44", "12.3", ""},
      {"11", "D", ""},
      {"039", "2", ""},
      {"39 ", "2", ""},
      {"39", " 2", ""},
      {"39", "2 ", ""},
      {"", "", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.tag) + "=" + std::string(c.value));
    EXPECT_EQ(value_description(c.tag, c.value), c.expected);
  }
}

TEST(ValueDescription, MsgTypeAndSideFollowTheirNameLookups) {
  // Covers every ASCII byte alone and after 'A', so that both one-letter and two-letter message
  // types are compared.
  for (int a = 0; a < 128; ++a) {
    for (std::string value : {std::string(1, static_cast<char>(a)), std::string{'A', static_cast<char>(a)}}) {
      SCOPED_TRACE(value);
      EXPECT_EQ(value_description("35", value), msg_type_name(value));
      EXPECT_EQ(value_description("54", value), side_name(value));
    }
  }
}

}  // namespace
}  // namespace tagwright::dictionary
