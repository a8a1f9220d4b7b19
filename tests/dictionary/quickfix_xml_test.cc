/*
 * Checks load_quickfix_xml_text and load_quickfix_xml. They read a QuickFIX-style XML dictionary
 * into a FixDictionary, or return a LoadError that names the source, a line and a reason. A sample
 * venue dictionary, loaded once and shared, fixes the field names, the readable value
 * descriptions, each message's required tags and each repeating group's members, including groups
 * reached through components defined later in the file. A table of malformed texts pins the line
 * and exact wording of each refusal. A fixture writes real files, a FIFO and an oversized sparse
 * file to check loading from disk.
 */
#include "dictionary/quickfix_xml.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdint>
#include <filesystem>
#include <fstream>
#include <ostream>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

namespace tagwright::dictionary {

// Failures show an error as it would be printed.
void PrintTo(const LoadError& error, std::ostream* out) { *out << "line " << error.line << ", " << to_string(error); }

namespace {

// Messages come before the components they use, Parties uses PtysSubGrp before it is
// defined, and the legs' group begins with a component.
constexpr std::string_view VENUE_XML = R"(<?xml version="1.0" encoding="UTF-8"?>
<fix major="4" minor="4" servicepack="0" type="FIX">
 <header>
  <field name="BeginString" required="Y"/>
  <field name="BodyLength" required="Y"/>
  <field name="MsgType" required="Y"/>
  <field name="PossDupFlag" required="N"/>
  <component name="Hops" required="N"/>
 </header>
 <trailer>
  <field name="CheckSum" required="Y"/>
 </trailer>
 <messages>
  <message name="NewOrderSingle" msgtype="D" msgcat="app">
   <field name="ClOrdID" required="Y"/>
   <component name="Parties" required="Y"/>
   <component name="Instrument" required="Y"/>
   <field name="Side" required="Y"/>
   <group name="NoLegs" required="N">
    <component name="LegInstrument" required="N"/>
    <field name="LegSide" required="N"/>
   </group>
   <field name="Text" required="N"/>
  </message>
  <message name="Heartbeat" msgtype="0" msgcat="admin">
   <field name="TestReqID" required="N"/>
  </message>
 </messages>
 <components>
  <component name="Parties">
   <group name="NoPartyIDs" required="Y">
    <field name="PartyID" required="Y"/>
    <field name="PartyRole" required="N"/>
    <component name="PtysSubGrp" required="N"/>
   </group>
  </component>
  <component name="PtysSubGrp">
   <group name="NoPartySubIDs" required="N">
    <field name="PartySubID" required="N"/>
    <field name="PartySubIDType" required="N"/>
   </group>
  </component>
  <component name="Instrument">
   <field name="Symbol" required="Y"/>
   <component name="SecurityIdentity" required="Y"/>
   <field name="Symbol" required="N"/>
  </component>
  <component name="SecurityIdentity">
   <field name="SecurityID" required="Y"/>
   <field name="SecurityIDSource" required="N"/>
  </component>
  <component name="LegInstrument">
   <field name="LegSymbol" required="N"/>
  </component>
  <component name="Hops">
   <group name="NoHops" required="N">
    <field name="HopCompID" required="N"/>
   </group>
  </component>
 </components>
 <fields>
  <field number="8" name="BeginString" type="STRING"/>
  <field number="9" name="BodyLength" type="LENGTH"/>
  <field number="10" name="CheckSum" type="STRING"/>
  <field number="11" name="ClOrdID" type="STRING"/>
  <field number="22" name="SecurityIDSource" type="STRING"/>
  <field number="35" name="MsgType" type="STRING"/>
  <field number="43" name="PossDupFlag" type="BOOLEAN"/>
  <field number="48" name="SecurityID" type="STRING"/>
  <field number="54" name="Side" type="CHAR">
   <value enum="1" description="BUY"/>
   <value enum="5" description="SELL_SHORT"/>
   <value enum="B" description="AS_DEFINED"/>
  </field>
  <field number="55" name="Symbol" type="STRING"/>
  <field number="58" name="Text" type="STRING"/>
  <field number="112" name="TestReqID" type="STRING"/>
  <field number="448" name="PartyID" type="STRING"/>
  <field number="452" name="PartyRole" type="INT">
   <value enum="1" description="EXECUTING_FIRM"/>
  </field>
  <field number="453" name="NoPartyIDs" type="NUMINGROUP"/>
  <field number="523" name="PartySubID" type="STRING"/>
  <field number="555" name="NoLegs" type="NUMINGROUP"/>
  <field number="600" name="LegSymbol" type="STRING"/>
  <field number="624" name="LegSide" type="CHAR"/>
  <field number="627" name="NoHops" type="NUMINGROUP"/>
  <field number="628" name="HopCompID" type="STRING"/>
  <field number="802" name="NoPartySubIDs" type="NUMINGROUP"/>
  <field number="803" name="PartySubIDType" type="INT"/>
 </fields>
</fix>
)";

// The static result is built on the first call and shared by every test. If loading failed,
// ADD_FAILURE records the reason before std::get throws bad_variant_access, so the failure shows
// why.
const FixDictionary& loaded_venue() {
  static const LoadResult result = load_quickfix_xml_text(VENUE_XML, "venue.xml");
  if (const auto* error = std::get_if<LoadError>(&result)) ADD_FAILURE() << to_string(*error);
  return std::get<FixDictionary>(result);
}

TEST(QuickfixXml, NamesFieldsByTheirNumbers) {
  struct Case {
    int tag;
    std::string_view name;
  };
  const Case cases[] = {{8, "BeginString"}, {54, "Side"},         {453, "NoPartyIDs"}, {803, "PartySubIDType"},
                        {628, "HopCompID"}, {1, ""},              {44, ""},            {0, ""}};
  // Tag 44 is not in this XML, and neither are 0 and 1, so all three give an empty name; only
  // fields listed under <fields> are named.
  const FixDictionary& dictionary = loaded_venue();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.tag);
    EXPECT_EQ(dictionary.field_name(c.tag), c.name);
  }
  // 23 counts every <field> under <fields>, whether or not any message uses it.
  EXPECT_EQ(dictionary.field_count(), 23u);
  EXPECT_EQ(dictionary.source, "venue.xml");
}

TEST(QuickfixXml, DescribesValuesReadably) {
  struct Case {
    int tag;
    std::string_view value;
    std::string_view description;
  };
  // Enum descriptions come back with underscores as spaces and only the first letter capital:
  // SELL_SHORT reads "Sell short". A value missing from the XML, or a tag with no values at all,
  // gives an empty string.
  const Case cases[] = {{54, "1", "Buy"},        {54, "5", "Sell short"}, {54, "B", "As defined"},
                        {452, "1", "Executing firm"}, {54, "2", ""},      {55, "1", ""},
                        {9999, "1", ""}};
  const FixDictionary& dictionary = loaded_venue();
  for (const Case& c : cases) {
    SCOPED_TRACE(std::to_string(c.tag) + "=" + std::string(c.value));
    EXPECT_EQ(dictionary.value_description(c.tag, c.value), c.description);
  }
}

TEST(QuickfixXml, MessagesRequireHeaderBodyThroughRequiredComponentsThenTrailer) {
  struct Case {
    std::string_view msg_type;
    std::string_view name;
    std::vector<int> required_tags;
  };
  const Case cases[] = {
      // ClOrdID, the group count of required Parties, Symbol and (nested, required)
      // SecurityID of Instrument, Side; never members of a group, never optional fields.
      {"D", "NewOrderSingle", {8, 9, 35, 11, 453, 55, 48, 54, 10}},
      {"0", "Heartbeat", {8, 9, 35, 10}},
  };
  const FixDictionary& dictionary = loaded_venue();
  EXPECT_EQ(dictionary.message_count(), 2u);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.msg_type);
    const MessageDefinition* message = dictionary.message(c.msg_type);
    ASSERT_NE(message, nullptr);
    EXPECT_EQ(message->msg_type, c.msg_type);
    EXPECT_EQ(message->name, c.name);
    // For D the order is 8, 9 and 35 from the header, then the required body fields in the order
    // the XML gives them, with components expanded where they appear (Instrument gives 55, then
    // SecurityID 48), and 10 last. The optional second Symbol adds nothing, and a required group
    // adds only its count tag 453.
    EXPECT_EQ(message->required_tags, c.required_tags);
  }
  // "8" is not a msgtype of this dictionary; only D and 0 are defined.
  EXPECT_EQ(dictionary.message("8"), nullptr);
}

TEST(QuickfixXml, GroupsBeginWithTheirFirstMemberAndListNestedCountTags) {
  struct Case {
    int count_tag;
    int delimiter_tag;
    std::vector<int> member_tags;
  };
  const Case cases[] = {
      {453, 448, {448, 452, 802}},  // nested NoPartySubIDs through a component
      {802, 523, {523, 803}},
      {555, 600, {600, 624}},  // the first member comes from a component
      {627, 628, {628}},       // in a component of the header
  };
  const FixDictionary& dictionary = loaded_venue();
  for (const Case& c : cases) {
    SCOPED_TRACE(c.count_tag);
    const GroupDefinition* group = dictionary.group(c.count_tag);
    ASSERT_NE(group, nullptr);
    EXPECT_EQ(group->delimiter_tag, c.delimiter_tag);
    EXPECT_EQ(group->member_tags, c.member_tags);
  }
  // 448 is a member of a group, not a count tag, so no group is found for it.
  EXPECT_EQ(dictionary.group(448), nullptr);
}

// A document around `body`, with the fields the malformed cases use; `body` starts on line 2.
std::string document(std::string_view body) {
  // Only Account (1) and NoOrders (73) are defined here, so any other field name used in `body` is
  // unknown.
  return "<fix major=\"4\" minor=\"4\">\n" + std::string(body) +
         "<fields><field number=\"1\" name=\"Account\"/><field number=\"73\" name=\"NoOrders\"/></fields>\n</fix>\n";
}

std::string nested_groups(int depth) {
  std::string body = "<messages><message name=\"Deep\" msgtype=\"U1\">\n";
  for (int i = 0; i < depth; ++i) body += "<group name=\"NoOrders\">";
  body += "<field name=\"Account\"/>";
  for (int i = 0; i < depth; ++i) body += "</group>";
  return document(body + "\n</message></messages>\n");
}

TEST(QuickfixXml, RefusesMalformedDictionariesNamingLineAndReason) {
  struct Case {
    std::string_view what;
    std::string text;
    int line;
    std::string reason;
  };
  const Case cases[] = {
      {"empty", "", 1, "not XML: No document element found"},
      {"unclosed", "<fix>\n<header>\n</fix>\n", 3, "not XML: Start-end tags mismatch"},
      {"plain text", "8=FIX.4.4|35=D|", 1, "not XML: No document element found"},
      {"wrong root", "<?xml version=\"1.0\"?>\n\n<dictionary/>\n", 3, "no <fix> root element"},
      {"unknown field in message",
       document("<messages>\n<message name=\"Order\" msgtype=\"D\">\n<field name=\"Acount\" required=\"Y\"/>\n"
                "</message>\n</messages>\n"),
       4, "field \"Acount\" used in message \"Order\" is not defined in <fields>"},
      {"unknown field in header", document("<header><field name=\"Foo\"/></header>\n"), 2,
       "field \"Foo\" used in <header> is not defined in <fields>"},
      {"unknown group in component",
       document("<components>\n<component name=\"C\">\n<group name=\"NoThings\"><field name=\"Account\"/></group>\n"
                "</component>\n</components>\n"),
       4, "field \"NoThings\" used in component \"C\" is not defined in <fields>"},
      {"bad number", "<fix>\n<fields>\n<field number=\"1\" name=\"Account\"/>\n<field number=\"abc\" name=\"X\"/>\n"
                     "</fields>\n</fix>\n",
       4, "field number \"abc\" is not a number"},
      {"number with a sign", "<fix><fields>\n<field number=\"+1\" name=\"X\"/></fields></fix>", 2,
       "field number \"+1\" is not a number"},
      {"no number", "<fix><fields>\n<field name=\"X\"/></fields></fix>", 2, "field number \"\" is not a number"},
      {"zero", "<fix><fields>\n<field number=\"0\" name=\"X\"/></fields></fix>", 2,
       "field number \"0\" is out of range"},
      {"too large", "<fix><fields>\n<field number=\"99999999999\" name=\"X\"/></fields></fix>", 2,
       "field number \"99999999999\" is out of range"},
      {"nameless field", "<fix><fields>\n<field number=\"7\"/></fields></fix>", 2, "field number \"7\" has no name"},
      {"value without enum", "<fix><fields><field number=\"7\" name=\"X\">\n<value description=\"Y\"/></field></fields></fix>",
       2, "a <value> of field \"X\" has no enum"},
      {"unknown component",
       document("<messages>\n<message name=\"Order\" msgtype=\"D\">\n<component name=\"Parties\"/>\n</message>\n"
                "</messages>\n"),
       4, "component \"Parties\" is not defined"},
      {"component including itself",
       document("<components>\n<component name=\"A\">\n<component name=\"A\"/>\n</component>\n</components>\n"), 4,
       "component \"A\" includes itself"},
      {"components including each other",
       document("<components>\n<component name=\"A\"><component name=\"B\"/></component>\n"
                "<component name=\"B\"><field name=\"Account\"/>\n<component name=\"A\"/></component>\n</components>\n"),
       5, "component \"A\" includes itself"},
      {"component including itself in a group",
       document("<components>\n<component name=\"A\"><group name=\"NoOrders\">\n<component name=\"A\"/>\n"
                "</group></component>\n</components>\n"),
       4, "component \"A\" includes itself"},
      {"message without msgtype", document("<messages>\n<message name=\"Order\"/>\n</messages>\n"), 3,
       "message \"Order\" has no msgtype"},
      {"empty group",
       document("<messages><message name=\"Order\" msgtype=\"D\">\n<group name=\"NoOrders\"/></message></messages>\n"),
       3, "group \"NoOrders\" has no fields"},
      {"groups nested too deep", nested_groups(150), 3, "groups and components nest more than 100 deep"},
      {"line ends CRLF", "<fix>\r\n<header>\r\n<field name=\"Foo\"/>\r\n</header>\r\n</fix>\r\n", 3,
       "field \"Foo\" used in <header> is not defined in <fields>"},
      {"long name cut short",
       document("<header><field name=\"" + std::string(100, 'N') + "\"/></header>\n"), 2,
       "field \"" + std::string(80, 'N') + "...\" used in <header> is not defined in <fields>"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    LoadResult result = load_quickfix_xml_text(c.text, "venue.xml");
    const LoadError* error = std::get_if<LoadError>(&result);
    ASSERT_NE(error, nullptr);
    // Source, line and reason must all match.
    EXPECT_EQ(*error, (LoadError{"venue.xml", c.line, c.reason}));
  }
}

// Exactly 100 levels of nesting is accepted, and the NoOrders group (73) is still recorded at that
// depth.
TEST(QuickfixXml, NestingUpToTheLimitLoads) {
  LoadResult result = load_quickfix_xml_text(nested_groups(100), "deep.xml");
  // The message after << is built only when the assertion fails, so std::get<LoadError> runs only
  // when the result actually holds an error.
  ASSERT_TRUE(std::holds_alternative<FixDictionary>(result)) << to_string(std::get<LoadError>(result));
  EXPECT_NE(std::get<FixDictionary>(result).message("U1"), nullptr);
  EXPECT_NE(std::get<FixDictionary>(result).group(73), nullptr);
}

// What a test compares of two loads of the same dictionary.
void expect_same_as_venue(const FixDictionary& dictionary) {
  // Compares a sample of what loading gives rather than every entry: the field count, some names,
  // one value description, D's required tags and the members of the four groups.
  const FixDictionary& venue = loaded_venue();
  EXPECT_EQ(dictionary.field_count(), venue.field_count());
  for (int tag : {8, 54, 448, 453, 555, 802, 803}) EXPECT_EQ(dictionary.field_name(tag), venue.field_name(tag)) << tag;
  EXPECT_EQ(dictionary.value_description(452, "1"), venue.value_description(452, "1"));
  ASSERT_NE(dictionary.message("D"), nullptr);
  EXPECT_EQ(dictionary.message("D")->required_tags, venue.message("D")->required_tags);
  for (int count_tag : {453, 555, 627, 802}) {
    ASSERT_NE(dictionary.group(count_tag), nullptr) << count_tag;
    EXPECT_EQ(dictionary.group(count_tag)->member_tags, venue.group(count_tag)->member_tags);
  }
}

// Elements the loader passes over still take room in pugixml's tree, here far more than the
// loader sets aside for a text of this size: the rest comes from the heap.
TEST(QuickfixXml, LoadsADictionaryWhoseTreeOutgrowsItsRoom) {
  std::string padded(VENUE_XML);
  std::string filler;
  for (int i = 0; i < 200000; ++i) filler += "<x/>";
  // About 800000 bytes of empty elements go before <header>. The elements the loader reads are
  // left unchanged, so the result can be compared with the plain venue load.
  padded.insert(padded.find(" <header>"), filler);
  LoadResult result = load_quickfix_xml_text(padded, "padded.xml");
  ASSERT_TRUE(std::holds_alternative<FixDictionary>(result)) << to_string(std::get<LoadError>(result));
  expect_same_as_venue(std::get<FixDictionary>(result));
}

// A line of 0 means the file could not be read at all; the printed form then leaves out the line
// and shows only the source, a colon and the reason.
TEST(QuickfixXml, LoadErrorPrintsFileLineAndReason) {
  struct Case {
    LoadError error;
    std::string_view printed;
  };
  const Case cases[] = {
      {{"venue.xml", 12, "component \"X\" is not defined"}, "venue.xml:12: component \"X\" is not defined"},
      {{"/tmp/none.xml", 0, "cannot be read: No such file or directory"},
       "/tmp/none.xml: cannot be read: No such file or directory"},
  };
  for (const Case& c : cases) EXPECT_EQ(to_string(c.error), c.printed);
}

class QuickfixXmlFile : public testing::Test {
 protected:
  // Each test gets its own directory, named after the test, under gtest's temporary directory. It
  // is removed first, so files left by an earlier run cannot affect the test.
  void SetUp() override {
    directory_ = std::filesystem::path(testing::TempDir()) /
                 ("quickfix-xml-" + std::string(testing::UnitTest::GetInstance()->current_test_info()->name()));
    std::filesystem::remove_all(directory_);
    std::filesystem::create_directories(directory_);
  }
  void TearDown() override { std::filesystem::remove_all(directory_); }

  std::filesystem::path write(const std::string& name, std::string_view content) const {
    std::filesystem::path path = directory_ / name;
    // Writes in binary so the bytes land exactly as given. The temporary stream closes at the end
    // of the statement, so the file is complete before its path is returned.
    std::ofstream(path, std::ios::binary) << content;
    return path;
  }

  std::filesystem::path directory_;
};

TEST_F(QuickfixXmlFile, LoadsAFileAndNamesItAsTheSource) {
  std::filesystem::path path = write("venue.xml", VENUE_XML);
  LoadResult result = load_quickfix_xml(path);
  ASSERT_TRUE(std::holds_alternative<FixDictionary>(result)) << to_string(std::get<LoadError>(result));
  const FixDictionary& dictionary = std::get<FixDictionary>(result);
  // When loading from disk, `source` is the path as given, where load_quickfix_xml_text takes the
  // name from its caller.
  EXPECT_EQ(dictionary.source, path.string());
  EXPECT_EQ(dictionary.field_name(453), "NoPartyIDs");
}

// A pipe tells no size: it is read to its end.
TEST_F(QuickfixXmlFile, LoadsFromAPipe) {
  std::filesystem::path pipe = directory_ / "venue.pipe";
  ASSERT_EQ(mkfifo(pipe.c_str(), 0600), 0);
  // Opening a FIFO for writing blocks until a reader opens it, so the writer runs on its own
  // thread and is joined before the result is checked.
  std::thread writer([&] { std::ofstream(pipe, std::ios::binary) << VENUE_XML; });
  LoadResult result = load_quickfix_xml(pipe);
  writer.join();
  ASSERT_TRUE(std::holds_alternative<FixDictionary>(result)) << to_string(std::get<LoadError>(result));
  expect_same_as_venue(std::get<FixDictionary>(result));
}

TEST_F(QuickfixXmlFile, RefusesWhatCannotBeReadWithTheSystemsReason) {
  std::filesystem::path bad = write("bad.xml", "<fix>\n<messages>\n");
  std::filesystem::path huge = write("huge.xml", "<fix>");
  std::filesystem::resize_file(huge, std::uintmax_t{300} << 20);  // sparse: takes no room on disk
  struct Case {
    std::filesystem::path path;
    int line;
    std::string_view reason;
  };
  const Case cases[] = {
      {directory_ / "missing.xml", 0, "cannot be read: No such file or directory"},
      {directory_, 0, "cannot be read: Is a directory"},
      {bad, 2, "not XML: Start-end tags mismatch"},  // at the end of the last line
      {huge, 0, "is larger than 256 MB, too large for a dictionary"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.path.string());
    LoadResult result = load_quickfix_xml(c.path);
    const LoadError* error = std::get_if<LoadError>(&result);
    ASSERT_NE(error, nullptr);
    // reason is a string_view, so it is turned into a std::string to build the expected LoadError.
    EXPECT_EQ(*error, (LoadError{c.path.string(), c.line, std::string(c.reason)}));
  }
}

}  // namespace
}  // namespace tagwright::dictionary
