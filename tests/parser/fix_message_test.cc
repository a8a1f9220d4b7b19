#include "parser/fix_message.h"

#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <utility>

#include "parser/message_builder.h"
#include "parser/parse_message.h"

namespace tagwright::parser {
namespace {

// Includes tag 9999, which has no known name, beside the usual header, order and execution fields.
const std::string CHUNK =
    "8=FIX.4.2|9=120|35=8|49=SELLER|56=BUYER|52=20240102-10:11:12.345|11=ORD-7|54=2|38=500|55=VOD.L|"
    "58=partly done|150=1|39=1|9999=x|10=031|";

using Member = std::string_view FixMessage::*;
// The summary views the tests walk through; any view left out here goes unchecked by snapshot and
// by the equality loop.
const Member VIEW_MEMBERS[] = {&FixMessage::time,  &FixMessage::sender,          &FixMessage::target,
                               &FixMessage::msg_type, &FixMessage::label,     &FixMessage::client_order_id,
                               &FixMessage::side,  &FixMessage::order_qty,       &FixMessage::symbol,
                               &FixMessage::text};

// std::less_equal gives a total order over pointers into unrelated buffers, where the built-in <=
// is unspecified.
bool inside(std::string_view view, std::string_view text) {
  std::less_equal<const char*> le;
  return le(text.data(), view.data()) && le(view.data() + view.size(), text.data() + text.size());
}

// Everything a message says, as owned strings, to compare after the message is gone.
std::vector<std::string> snapshot(const FixMessage& m) {
  std::vector<std::string> s;
  for (const FixField& f : m.fields) {
    for (std::string_view part : {f.tag, f.value, f.tag_name, f.value_description}) s.emplace_back(part);
  }
  for (Member member : VIEW_MEMBERS) s.emplace_back(m.*member);
  return s;
}

TEST(FixMessage, ACopyIsEqualAndIndependentOfTheOriginal) {
  auto original = std::make_unique<FixMessage>(parse_message(CHUNK));
  std::vector<std::string> before = snapshot(*original);
  FixMessage copy = *original;
  EXPECT_TRUE(copy == *original);
  // The copy's texts live in the copy: none of its views points into the original.
  std::string_view original_text = original->fields.source();
  for (const FixField& f : copy.fields) {
    EXPECT_FALSE(inside(f.tag, original_text));
    EXPECT_FALSE(inside(f.value, original_text));
  }
  // An empty view may point anywhere without sharing bytes, so only non-empty views count as
  // pointing into the original.
  for (Member member : VIEW_MEMBERS) EXPECT_FALSE(inside(copy.*member, original_text) && !(copy.*member).empty());
  // Destroying the original first shows that the copy reads nothing from its memory.
  original.reset();
  EXPECT_EQ(snapshot(copy), before);
}

TEST(FixMessage, CopyAssignmentAndMoveKeepEveryText) {
  FixMessage source = parse_message(CHUNK);
  std::vector<std::string> expected = snapshot(source);

  FixMessage assigned = parse_message("8=FIX.4.4|35=0|");
  // Assigning over a message that already holds a shorter text must replace all of it.
  assigned = source;
  EXPECT_EQ(snapshot(assigned), expected);

  FixMessage moved = std::move(assigned);
  EXPECT_EQ(snapshot(moved), expected);
  EXPECT_EQ(assigned.fields.size(), 0u);  // NOLINT(bugprone-use-after-move): a moved-from message is empty
  EXPECT_EQ(assigned.sender, "");         // NOLINT(bugprone-use-after-move)

  FixMessage move_assigned;
  move_assigned = std::move(moved);
  EXPECT_EQ(snapshot(move_assigned), expected);

  FixMessage self = parse_message(CHUNK);
  const FixMessage& alias = self;
  // Self-assignment through a reference must leave the message unchanged.
  self = alias;
  EXPECT_EQ(snapshot(self), expected);
}

TEST(FixMessage, ConstantsAssignedByHandSurviveACopy) {
  FixMessage m = parse_message(CHUNK);
  m.label = "Custom";
  m.sender = "";
  FixMessage copy = m;
  EXPECT_EQ(copy.label, "Custom");
  // The hand-set label points outside the message text, and the copy keeps pointing at those same
  // bytes rather than copying them.
  EXPECT_EQ(copy.label.data(), m.label.data());
  EXPECT_EQ(copy.sender, "");
}

TEST(FixMessage, EqualityComparesEveryMemberByContent) {
  const FixMessage base = parse_message(CHUNK);
  for (Member member : VIEW_MEMBERS) {
    FixMessage changed = base;
    // Changing any single view on its own must break equality.
    changed.*member = "changed";
    EXPECT_FALSE(changed == base);
  }
  // The same fields written with extra delimiters and blanks: equal records.
  FixMessage spaced = parse_message(
      "8=FIX.4.2||9=120|35=8| 49=SELLER|56=BUYER|52=20240102-10:11:12.345|11=ORD-7|54=2|38=500|55=VOD.L|"
      "58=partly done|150=1|39=1|9999=x|10=031|\n");
  // Extra empty pieces, a leading blank and a trailing newline change the source but not the
  // fields, so the messages compare equal.
  EXPECT_TRUE(spaced == base);

  struct Case {
    std::string name;
    std::string chunk;
  };
  const Case unequal[] = {
      {"one field fewer", "8=FIX.4.2|35=0|"},
      {"another value", "8=FIX.4.2|35=0|10=001|"},
      {"another tag", "8=FIX.4.2|35=0|11=000|"},
      {"one field more", "8=FIX.4.2|35=0|10=000|10=000|"},
  };
  const FixMessage reference = parse_message("8=FIX.4.2|35=0|10=000|");
  for (const auto& c : unequal) {
    SCOPED_TRACE(c.name);
    EXPECT_FALSE(parse_message(c.chunk) == reference);
  }
  // Default messages have no fields, so they equal each other but not a parsed message.
  EXPECT_TRUE(FixMessage() == FixMessage());
  EXPECT_FALSE(FixMessage() == reference);
}

TEST(FixMessage, EveryRecordWidthGivesTheSameMessage) {
  detail::MessageBuilder builder;
  FixMessage compact = builder.build(CHUNK);  // a short chunk takes the compact records
  // Each forced record width must match the compact build field for field, and must still match
  // after a copy.
  for (auto width : {detail::RecordWidth::narrow, detail::RecordWidth::wide}) {
    SCOPED_TRACE(static_cast<int>(width));
    FixMessage other_width = builder.build(CHUNK, width);
    EXPECT_TRUE(other_width == compact);
    EXPECT_EQ(snapshot(other_width), snapshot(compact));
    FixMessage copy = other_width;
    EXPECT_TRUE(copy == compact);
    EXPECT_EQ(snapshot(copy), snapshot(compact));
    FixMessage other = builder.build("8=FIX.4.2|35=0|", width);
    EXPECT_FALSE(other == compact);
  }
}

}  // namespace
}  // namespace tagwright::parser
