/*
 * Covers the timeline's row filter. visible_rows takes the full message list and the skip flag and
 * returns the positions of the rows to show. It relies on the same exact Heartbeat and Logon match
 * that is_skipped_msg_type reports through this header.
 */
#include "components/timeline/visible_rows.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace tagwright::components::timeline {
namespace {

std::vector<parser::FixMessage> messages_of_types(const std::vector<const char*>& types) {
  // Only msg_type is set and every other field keeps its default, which is all these cases need.
  std::vector<parser::FixMessage> messages(types.size());
  for (std::size_t i = 0; i < types.size(); ++i) messages[i].msg_type = types[i];
  return messages;
}

TEST(IsSkippedMsgType, OnlyHeartbeatAndLogonExactly) {
  struct Case {
    const char* msg_type;
    bool skipped;
  };
  const Case cases[] = {
      {"0", true},   {"A", true},   {"1", false},  {"00", false}, {"A ", false}, {" A", false},
      {"0A", false}, {"a", false},  {"", false},   {"D", false},  {"8", false},  {"AA", false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("msg_type \"") + c.msg_type + "\"");
    EXPECT_EQ(is_skipped_msg_type(c.msg_type), c.skipped);
  }
}

TEST(VisibleRows, HidesHeartbeatsAndLogonsOnlyWhileSkipping) {
  struct Case {
    const char* name;
    std::vector<const char*> types;
    bool skip_heartbeats;
    std::vector<std::size_t> rows;
  };
  // Returned indices are positions in the full list and are never renumbered. For example, with
  // skip set, {"A","0","D","0","8"} drops positions 0, 1 and 3 and yields {2,4}. An empty type is
  // kept.
  const Case cases[] = {
      {"empty list", {}, true, {}},
      {"nothing skipped while the flag is clear", {"A", "0", "D", "0"}, false, {0, 1, 2, 3}},
      {"indices are positions in the full list", {"A", "0", "D", "0", "8"}, true, {2, 4}},
      {"only heartbeats and logons", {"0", "A", "A", "0"}, true, {}},
      {"test request stays", {"0", "1", "0"}, true, {1}},
      {"padded and longer types stay", {"00", "A ", "0A", "", "0"}, true, {0, 1, 2, 3}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(visible_rows(messages_of_types(c.types), c.skip_heartbeats), c.rows);
  }
}

}  // namespace
}  // namespace tagwright::components::timeline
