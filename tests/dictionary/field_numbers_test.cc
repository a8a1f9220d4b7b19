#include "dictionary/field_numbers.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>

namespace tagwright::dictionary {
namespace {

TEST(FieldNumbers, FindsWhatWasSetAndNothingElse) {
  FieldNumbers numbers;
  // Enough names to make the table grow several times.
  for (int number = 1; number <= 5000; ++number) numbers.set("Field" + std::to_string(number), number);
  numbers.set("Side", 54);
  numbers.set("Side", 4054);  // given again: the new number
  numbers.set("", 99);       // no name: ignored

  struct Case {
    std::string_view name;
    int number;
  };
  const Case cases[] = {
      {"Field1", 1}, {"Field4096", 4096}, {"Field5000", 5000}, {"Side", 4054},
      {"Field0", 0}, {"Field5001", 0},    {"Field", 0},        {"field1", 0},
      {"Sid", 0},    {"Side ", 0},        {"", 0},             {std::string_view("Side\0", 5), 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string(c.name));
    EXPECT_EQ(numbers.find(c.name), c.number);
  }
}

// Room reserved after some names are set keeps them; reserving too little, or less than the
// table already holds, still lets every name be set and found.
TEST(FieldNumbers, ReservingKeepsAndFindsEveryName) {
  for (std::size_t reserved : {std::size_t{0}, std::size_t{10}, std::size_t{3000}, std::size_t{100000}}) {
    SCOPED_TRACE(reserved);
    FieldNumbers numbers;
    for (int number = 1; number <= 1500; ++number) numbers.set("Field" + std::to_string(number), number);
    numbers.reserve(reserved);
    for (int number = 1501; number <= 3000; ++number) numbers.set("Field" + std::to_string(number), number);
    for (int number = 1; number <= 3000; ++number) ASSERT_EQ(numbers.find("Field" + std::to_string(number)), number);
    EXPECT_EQ(numbers.find("Field3001"), 0);
  }
}

TEST(FieldNumbers, AnEmptyTableFindsNothing) {
  const FieldNumbers numbers;
  EXPECT_EQ(numbers.find("Side"), 0);
  EXPECT_EQ(numbers.find(""), 0);
}

}  // namespace
}  // namespace tagwright::dictionary
