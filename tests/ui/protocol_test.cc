/*
 * Pins the wire format between this side and the page. batch_to_json writes an EditBatch as a JSON
 * object whose ops are arrays headed by an op name. parse_page_message turns one message from the
 * page into a PageMessage, or into nothing when the message is refused. Each table pairs an input
 * with its exact output, so a change on either side of the format fails here. Most page messages
 * are JSON objects with a type member; paste chunks use a colon-separated header followed by raw
 * text.
 */
#include "ui/protocol.h"

#include <gtest/gtest.h>

#include <nlohmann/json.hpp>

namespace tagwright::ui {
namespace {

// One edit and the exact JSON array it must become inside a batch's ops.
struct OpCase {
  const char* name;
  Edit edit;
  const char* json;
};

// Defaulted fields differ by op. An element's namespace, and a listen's size limit or key list,
// appear only when given. scroll_to_row always writes its last number, 0 when omitted. Value and
// checked both use set_prop, with the property name as a member.
TEST(BatchToJson, WritesEachOpAsTheArrayThePageExpects) {
  const OpCase cases[] = {
      {"element", edit::CreateElement{7, "div"}, R"(["element",7,"div"])"},
      {"svg element", edit::CreateElement{7, "rect", edit::ElementNamespace::svg}, R"(["element",7,"rect","svg"])"},
      {"text", edit::CreateText{8, "a <b> & c"}, R"(["text",8,"a <b> & c"])"},
      {"set_attr", edit::SetAttr{7, "class", "tbl-row"}, R"(["set_attr",7,"class","tbl-row"])"},
      {"remove_attr", edit::RemoveAttr{7, "title"}, R"(["remove_attr",7,"title"])"},
      {"set_text", edit::SetText{8, "x"}, R"(["set_text",8,"x"])"},
      {"set_prop value", edit::SetValue{9, "typed"}, R"(["set_prop",9,"value","typed"])"},
      {"set_prop checked", edit::SetChecked{9, true}, R"(["set_prop",9,"checked",true])"},
      {"set_height", edit::SetHeight{10, 2800.0}, R"(["set_height",10,2800.0])"},
      {"insert before", edit::Insert{0, 7, 3}, R"(["insert",0,7,3])"},
      {"insert at end", edit::Insert{7, 8, std::nullopt}, R"(["insert",7,8,null])"},
      {"remove", edit::Remove{7}, R"(["remove",7])"},
      {"listen", edit::Listen{7, EventType::scroll}, R"(["listen",7,"scroll"])"},
      {"listen to right clicks", edit::Listen{7, EventType::contextmenu}, R"(["listen",7,"contextmenu"])"},
      {"listen to large pastes", edit::Listen{7, EventType::paste, 1000000}, R"(["listen",7,"paste",1000000])"},
      {"unlisten", edit::Unlisten{7, EventType::click}, R"(["unlisten",7,"click"])"},
      {"listen to keys", edit::Listen{7, EventType::keydown, 0, {"ArrowDown", "Ctrl+F", "Shift+Enter"}},
       R"(["listen",7,"keydown",["ArrowDown","Ctrl+F","Shift+Enter"]])"},
      {"focus", edit::Focus{7}, R"(["focus",7])"},
      {"rows", edit::ListRows{7, 4096}, R"(["rows",7,4096])"},
      {"scroll_to_row top", edit::ScrollToRow{7, 12, -3.5, edit::ScrollToRow::Place::top, 31},
       R"(["scroll_to_row",7,12,-3.5,"top",31])"},
      {"scroll_to_row nearest", edit::ScrollToRow{7, 0, 0.0, edit::ScrollToRow::Place::nearest},
       R"(["scroll_to_row",7,0,0.0,"nearest",0])"},
  };
  for (const OpCase& c : cases) {
    SCOPED_TRACE(c.name);
    // Every case uses sequence 3. The expected text puts "ops" before "seq", so member order is
    // part of what is compared.
    const EditBatch batch{3, {c.edit}};
    EXPECT_EQ(batch_to_json(batch), std::string(R"({"ops":[)") + c.json + R"(],"seq":3})");
  }
}

TEST(BatchToJson, TextThatIsNotUtf8BecomesReplacementCharacters) {
  // Two bytes that are not valid UTF-8: each becomes its own replacement character, and the output
  // still parses as JSON.
  const EditBatch batch{1, {edit::CreateText{1, "ok\xff\xfe!"}}};
  const auto parsed = nlohmann::json::parse(batch_to_json(batch));
  EXPECT_EQ(parsed["ops"][0][2], "ok\xEF\xBF\xBD\xEF\xBF\xBD!");
}

TEST(BatchToJson, AwkwardTextSurvivesAsJsonString) {
  // Backslash, backticks, ${, CR LF, a line separator, an emoji, quotes and a closing script tag
  // must all come back byte for byte after a JSON round trip.
  const std::string awkward = "back\\slash `tick` ${x} \r\n \xE2\x80\xA8 \xF0\x9F\x98\x80 \"q\" </script>";
  const EditBatch batch{1, {edit::SetText{4, awkward}}};
  const auto parsed = nlohmann::json::parse(batch_to_json(batch));
  EXPECT_EQ(parsed["ops"][0][2], awkward);
}

// A raw page message and what parsing must give; nullopt means refused.
struct MessageCase {
  const char* json;
  std::optional<PageMessage> expected;
};

// Refused here: negative or fractional ids, ids as strings, wrong member types, unknown or missing
// types, missing required fields, and invalid UTF-8 inside the JSON. Extra members are ignored. A
// scroll report needs its position members, and at "row" it also needs row and offset; n is read
// into number and may be absent. A chunk header needs three non-negative integers before the text,
// and the text after the fourth colon may be empty, as in "chunk:3:0:5:", while "chunk:3:0:" with
// only two numbers is refused.
TEST(ParsePageMessage, ReadsEveryTypeAndRefusesAnythingElse) {
  namespace m = page_message;
  const MessageCase cases[] = {
      {R"({"type":"ready"})", m::Ready{}},
      {R"({"type":"click","id":12})", m::Click{12}},
      {R"({"type":"contextmenu","id":12})", m::ContextMenu{12}},
      {R"({"type":"input","id":3,"value":"8=FIX|\u2028"})", m::Input{3, "8=FIX|\xE2\x80\xA8"}},
      {R"({"type":"change","id":4,"checked":true})", m::Change{4, true}},
      {R"({"type":"scroll","id":5,"n":4,"top":1400.5,"height":600,"width":480,"first":32,"heights":[29,58.5],)"
       R"("at":"row","row":33,"offset":-3.5,"at_end":false})",
       m::Scroll{5, {.top = 1400.5, .viewport_height = 600, .viewport_width = 480, .first = 32,
                     .heights = {29, 58.5}, .at = ScrollReport::At::row, .row = 33, .offset = -3.5, .number = 4}}},
      {R"({"type":"scroll","id":5,"top":9,"height":600,"width":480,"first":0,"heights":[],)"
       R"("at":"bottom_spacer","fraction":0.25,"at_end":true})",
       m::Scroll{5, {.top = 9, .viewport_height = 600, .viewport_width = 480, .at = ScrollReport::At::bottom_spacer,
                     .fraction = 0.25, .at_end = true}}},
      {R"({"type":"keydown","id":7,"key":"PageDown","page_rows":21})", m::KeyDown{7, "PageDown", 21}},
      {R"({"type":"painted","seq":42})", m::Painted{42}},
      {R"({"type":"splice","id":3,"start":10,"removed":2,"text":"\ud83d\ude00"})",
       m::Splice{3, 10, 2, "\xF0\x9F\x98\x80"}},
      // A piece of a large paste: no JSON, the text as it is, whatever it holds.
      {"chunk:3:0:2000000:8=FIX|", m::PasteChunk{3, 0, 2000000, "8=FIX|"}},
      {"chunk:3:1048576:2000000:{\"a\":\"\\u0001\"}\n", m::PasteChunk{3, 1048576, 2000000, "{\"a\":\"\\u0001\"}\n"}},
      {"chunk:3:0:5:", m::PasteChunk{3, 0, 5, ""}},
      {R"({"type":"paste_end","id":3})", m::PasteEnd{3}},
      {R"({"type":"splice","id":3,"start":-1,"removed":0,"text":""})", std::nullopt},
      {R"({"type":"splice","id":3,"start":1,"text":"x"})", std::nullopt},
      {R"({"type":"paste_chunk","id":3,"text":"x"})", std::nullopt},
      {"chunk:3:0:x", std::nullopt},
      {"chunk:3::5:x", std::nullopt},
      {"chunk:-3:0:5:x", std::nullopt},
      {"chunk:3:0:", std::nullopt},
      // Extra members are ignored.
      {R"({"type":"click","id":1,"extra":[1,2]})", m::Click{1}},
      // Malformed, unknown or incomplete messages.
      {"", std::nullopt},
      {"not json", std::nullopt},
      {R"({"type":"click","id":1)", std::nullopt},
      {"[]", std::nullopt},
      {R"("click")", std::nullopt},
      {R"({"id":1})", std::nullopt},
      {R"({"type":"hover","id":1})", std::nullopt},
      {R"({"type":7,"id":1})", std::nullopt},
      {R"({"type":"click"})", std::nullopt},
      {R"({"type":"click","id":-1})", std::nullopt},
      {R"({"type":"click","id":1.5})", std::nullopt},
      {R"({"type":"click","id":"1"})", std::nullopt},
      {R"({"type":"contextmenu"})", std::nullopt},
      {R"({"type":"contextmenu","id":"1"})", std::nullopt},
      {R"({"type":"input","id":1})", std::nullopt},
      {R"({"type":"input","id":1,"value":5})", std::nullopt},
      {R"({"type":"change","id":1,"checked":"true"})", std::nullopt},
      {R"({"type":"scroll","id":1,"top":0,"height":10})", std::nullopt},
      {R"({"type":"scroll","id":1,"top":0,"height":10,"width":5,"first":0,"heights":["2"],"at":"row",)"
       R"("row":0,"offset":0,"at_end":false})", std::nullopt},
      {R"({"type":"scroll","id":1,"top":0,"height":10,"width":5,"first":0,"heights":[],"at":"middle",)"
       R"("at_end":false})", std::nullopt},
      {R"({"type":"scroll","id":1,"top":0,"height":10,"width":5,"first":0,"heights":[],"at":"row",)"
       R"("at_end":false})", std::nullopt},
      {R"({"type":"keydown","id":1,"key":"End"})", std::nullopt},
      {R"({"type":"painted"})", std::nullopt},
      {"{\"type\":\"input\",\"id\":1,\"value\":\"\xff\"}", std::nullopt},
  };
  for (const MessageCase& c : cases) {
    SCOPED_TRACE(c.json);
    // Comparing optionals: a case passes only when both are empty or both hold equal messages.
    EXPECT_EQ(parse_page_message(c.json), c.expected);
  }
}

}  // namespace
}  // namespace tagwright::ui
