/*
 * Checks readable_description against a table of raw descriptions and the text each should read
 * as. Each row runs under a trace of its input, so a failing row names itself.
 */
#include "dictionary/readable_description.h"

#include <gtest/gtest.h>

#include <string_view>

namespace tagwright::dictionary {
namespace {

TEST(ReadableDescription, TurnsUpperCaseWordsIntoASentence) {
  struct Case {
    std::string_view description;
    std::string_view readable;
  };
  // Underscores become single spaces and are dropped at the ends, digits pass through, and
  // mixed-case input keeps its case.
  const Case cases[] = {
      {"PARTIALLY_FILLED", "Partially filled"},
      {"BUY", "Buy"},
      {"1ST_YEAR_DELEGATE", "1st year delegate"},
      {"401K", "401k"},
      {"_LEADING__AND_TRAILING_", "Leading and trailing"},
      {"Partially filled", "Partially filled"},    // already readable
      {"NEW_ORDER_s", "NEW ORDER s"},              // mixed case is kept as written
      {"CAFÉ_CRÈME", "CafÉ crÈme"},                // only ASCII letters change case
      {"3", "3"},
      {"___", ""},
      {"", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.description);
    EXPECT_EQ(readable_description(c.description), c.readable);
  }
}

}  // namespace
}  // namespace tagwright::dictionary
