#include "parser/field_list.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <iterator>
#include <vector>

#include "parser/parse_message.h"

namespace tagwright::parser {
namespace {

static_assert(std::random_access_iterator<FieldList::iterator>);

TEST(FieldList, IterationIndexingAndAlgorithmsAgree) {
  FixMessage m = parse_message("8=FIX.4.2|35=D|55=MSFT|54=1|10=000|");
  const FieldList& fields = m.fields;
  ASSERT_EQ(fields.size(), 5u);
  EXPECT_FALSE(fields.empty());

  std::vector<std::string_view> tags;
  for (const FixField& f : fields) tags.push_back(f.tag);
  EXPECT_EQ(tags, (std::vector<std::string_view>{"8", "35", "55", "54", "10"}));

  for (std::size_t i = 0; i < fields.size(); ++i) EXPECT_EQ(fields.begin()[static_cast<std::ptrdiff_t>(i)], fields[i]);
  EXPECT_EQ(fields.end() - fields.begin(), 5);
  EXPECT_EQ(fields.front().tag, "8");
  EXPECT_EQ(fields.back().tag, "10");

  auto side = std::find_if(fields.begin(), fields.end(), [](const FixField& f) { return f.tag == "54"; });
  ASSERT_NE(side, fields.end());
  EXPECT_EQ((*side).value_description, "BUY");
  EXPECT_EQ(std::count_if(fields.begin(), fields.end(), [](const FixField& f) { return f.value_description.empty(); }),
            3);
  EXPECT_EQ((*(fields.end() - 1)).tag, "10");
  EXPECT_EQ(fields.end()[-2].tag, "54");
}

TEST(FieldList, TextIsTheMessageText) {
  FixMessage m = parse_message("8=FIX.4.2|35=0| trailing");
  EXPECT_EQ(m.fields.source(), "8=FIX.4.2|35=0| trailing");
  FieldList empty;
  EXPECT_TRUE(empty.empty());
  EXPECT_EQ(empty.begin(), empty.end());
  EXPECT_EQ(empty.source(), "");
  EXPECT_TRUE(empty == FieldList());
}

}  // namespace
}  // namespace tagwright::parser
