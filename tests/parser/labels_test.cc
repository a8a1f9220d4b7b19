/*
 * Checks two helpers. exec_type_label names a few ExecType codes and gives nullopt for the rest;
 * time_of_day cuts a sending time after its first dash.
 */
#include "parser/labels.h"

#include <gtest/gtest.h>

#include <optional>
#include <string>

namespace tagwright::parser {
namespace {

TEST(ExecTypeLabel, LabelsFillsPartialsCancelsAndRejects) {
  struct Case {
    std::string_view exec_type;
    std::optional<std::string_view> expected;
  };
  // Matching is exact: lowercase letters, padding and two-character codes all give nullopt.
  const Case cases[] = {
      {"F", "ER FILL"},     {"2", "ER FILL"},  {"1", "ER PARTIAL"}, {"4", "ER CANCELED"}, {"C", "ER CANCELED"},
      {"8", "Reject"},      {"0", std::nullopt}, {"3", std::nullopt}, {"D", std::nullopt}, {"I", std::nullopt},
      {"", std::nullopt},   {"f", std::nullopt}, {"c", std::nullopt}, {"22", std::nullopt}, {"2 ", std::nullopt},
      {" 2", std::nullopt}, {"F2", std::nullopt},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.exec_type));
    EXPECT_EQ(exec_type_label(c.exec_type), c.expected);
  }
}

TEST(TimeOfDay, TakesEverythingAfterTheFirstDash) {
  struct Case {
    std::string_view sending_time;
    std::string_view expected;
  };
  // Without a dash the whole text comes back; with several dashes only the first splits, so -x-y
  // gives x-y.
  const Case cases[] = {
      {"20121105-23:24:06", "23:24:06"},
      {"20121105-23:24:06.123", "23:24:06.123"},
      {"23:24:06", "23:24:06"},
      {"2012-11-05T23:24:06", "11-05T23:24:06"},
      {"20121105-", ""},
      {"-", ""},
      {"", ""},
      {"-x-y", "x-y"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(std::string(c.sending_time));
    EXPECT_EQ(time_of_day(c.sending_time), c.expected);
  }
}

}  // namespace
}  // namespace tagwright::parser
