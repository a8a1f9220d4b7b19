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

TEST(FieldNumbers, AnEmptyTableFindsNothing) {
  const FieldNumbers numbers;
  EXPECT_EQ(numbers.find("Side"), 0);
  EXPECT_EQ(numbers.find(""), 0);
}

}  // namespace
}  // namespace tagwright::dictionary
