/*
 * Checks the badge class names that msg_type_badge_class and tag_badge_class give, using tables of
 * inputs and expected classes. Each listed value is matched exactly. Near misses such as other
 * letter case, padding, extra characters or leading zeros fall to the default: blue for message
 * types, slate for tags.
 */
#include "components/detail/tag_badge_class.h"
#include "components/timeline/msg_type_badge_class.h"

#include <gtest/gtest.h>

#include <string>

namespace tagwright::components {
namespace {

// One table row: the string passed in and the class name expected back.
struct Case {
  const char* input;
  const char* badge;
};

TEST(MsgTypeBadgeClass, ColoursByExactMsgType) {
  const Case cases[] = {
      {"A", "badge-green"},  {"8", "badge-green"},  {"5", "badge-red"},    {"9", "badge-red"},
      {"3", "badge-red"},    {"0", "badge-gray"},   {"1", "badge-gray"},   {"D", "badge-orange"},
      {"F", "badge-orange"}, {"G", "badge-orange"},
      // Everything else is blue: unknown types, the empty type, and near misses of listed ones.
      {"", "badge-blue"},    {"2", "badge-blue"},   {"AE", "badge-blue"},  {"a", "badge-blue"},
      {"d", "badge-blue"},   {"00", "badge-blue"},  {"A ", "badge-blue"},  {" A", "badge-blue"},
      {"0A", "badge-blue"},  {"88", "badge-blue"},  {"D\t", "badge-blue"}, {"G\n", "badge-blue"},
  };
  for (const Case& c : cases) {
    // The trace names the failing input, since every case fails on the same line.
    SCOPED_TRACE("msg_type \"" + std::string(c.input) + "\"");
    EXPECT_EQ(timeline::msg_type_badge_class(c.input), c.badge);
  }
}

TEST(TagBadgeClass, ColoursByExactTag) {
  // "035" and "1500" get slate, showing that tags are compared as strings, not parsed as numbers.
  const Case cases[] = {
      {"8", "badge-slate"},    {"9", "badge-slate"},    {"10", "badge-slate"},  {"34", "badge-slate"},
      {"35", "badge-orange"},  {"49", "badge-blue"},    {"56", "badge-blue"},   {"52", "badge-teal"},
      {"60", "badge-teal"},    {"55", "badge-purple"},  {"48", "badge-purple"}, {"22", "badge-purple"},
      {"54", "badge-green"},   {"38", "badge-green"},   {"44", "badge-green"},  {"40", "badge-green"},
      {"150", "badge-yellow"}, {"39", "badge-yellow"},  {"37", "badge-yellow"}, {"17", "badge-yellow"},
      // Every other tag is slate, including near misses of listed tags.
      {"11", "badge-slate"},   {"", "badge-slate"},     {"035", "badge-slate"}, {"35 ", "badge-slate"},
      {" 49", "badge-slate"},  {"5", "badge-slate"},    {"15", "badge-slate"},  {"1500", "badge-slate"},
      {"9999", "badge-slate"}, {"Unknown", "badge-slate"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("tag \"" + std::string(c.input) + "\"");
    EXPECT_EQ(detail::tag_badge_class(c.input), c.badge);
  }
}

}  // namespace
}  // namespace tagwright::components
