/*
 * Checks that the timeline's skip filter treats exactly "0" and "A" as skippable message types,
 * comparing the whole string with no trimming or case folding.
 */
#include "components/timeline/skipped_types.h"

#include <gtest/gtest.h>

#include <string>

namespace tagwright::components::timeline {
namespace {

TEST(IsSkippedMsgType, OnlyHeartbeatAndLogonExactly) {
  struct Case {
    const char* msg_type;
    bool skipped;
  };
  // Lowercase "a", padded or doubled forms and the empty type all stay visible.
  const Case cases[] = {
      {"0", true},   {"A", true},   {"1", false},  {"00", false}, {"A ", false}, {" A", false},
      {"0A", false}, {"a", false},  {"", false},   {"D", false},  {"8", false},  {"AA", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("msg_type \"") + c.msg_type + "\"");
    EXPECT_EQ(is_skipped_msg_type(c.msg_type), c.skipped);
  }
}

}  // namespace
}  // namespace tagwright::components::timeline
