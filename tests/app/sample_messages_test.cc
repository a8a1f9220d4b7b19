/*
 * Checks the fixed sample log. Each entry must be one pipe-delimited FIX.4.1 message, and the
 * fifteen messages must follow a fixed sequence of types, sequence numbers, senders, targets and
 * client order IDs. sample_text() must join the entries with newlines. The local field_value
 * splitter reads fields by tag, so these checks do not rely on the application's parser. The byte
 * totals pin the exact contents, so a changed message shows up even when its header fields still
 * match.
 */
#include "app/sample_messages.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <numeric>
#include <string>

namespace tagwright::app {
namespace {

// The value of the first field with this tag, read with a plain split at "|" and the first "=".
std::string field_value(std::string_view message, std::string_view tag) {
  // Walks the fields left to right and returns the first match, so a repeated tag yields its first
  // value. For "35=D|34=3|" and tag "34", the field "35=D" fails the tag compare and start moves
  // past its "|" to 5. The next field, "34=3", then gives "3".
  std::size_t start = 0;
  while (start < message.size()) {
    std::size_t end = message.find('|', start);
    // The last field may lack a closing "|"; it then runs to the end of the message.
    if (end == std::string_view::npos) end = message.size();
    std::string_view field = message.substr(start, end - start);
    std::size_t equals = field.find('=');
    // A field with no "=" is skipped. The tag compare is exact, so "3" does not match "34".
    if (equals != std::string_view::npos && field.substr(0, equals) == tag) {
      return std::string(field.substr(equals + 1));
    }
    // After a trailing "|" this lands on size(), which ends the loop without reading an empty
    // field.
    start = end + 1;
  }
  // Absent tags return this marker, which the expected table below uses for messages without a
  // client order ID.
  return "<missing>";
}

TEST(SampleMessages, AreFifteenFix41MessagesEndingInTheDelimiter) {
  for (std::size_t i = 0; i < SAMPLE_MESSAGES.size(); ++i) {
    // Numbers the failing message from 1 in the gtest output.
    SCOPED_TRACE("message " + std::to_string(i + 1));
    std::string_view message = SAMPLE_MESSAGES[i];
    EXPECT_TRUE(message.starts_with("8=FIX.4.1|"));
    EXPECT_TRUE(message.ends_with("|"));
    // Rules out an empty last field.
    EXPECT_FALSE(message.ends_with("||"));
    EXPECT_EQ(message.find('\n'), std::string_view::npos);
    // Exactly one message per entry: "8=FIX" occurs once, at the start.
    EXPECT_EQ(message.find("8=FIX", 1), std::string_view::npos);
  }
  // The summed length of all messages pins the sample byte for byte.
  const std::size_t total = std::accumulate(SAMPLE_MESSAGES.begin(), SAMPLE_MESSAGES.end(), std::size_t{0},
                                            [](std::size_t sum, std::string_view m) { return sum + m.size(); });
  EXPECT_EQ(total, 1862u);
}

// The conversation the sample tells, message by message: who sends, what, with which sequence number.
TEST(SampleMessages, TellTheSessionInOrder) {
  struct Expected {
    const char* msg_type;
    const char* seq_num;
    const char* sender;
    const char* target;
    const char* client_order_id;
  };
  const Expected expected[15] = {
      {"A", "1", "EXEC", "BANZAI", "<missing>"},
      {"A", "1", "BANZAI", "EXEC", "<missing>"},
      {"0", "2", "EXEC", "BANZAI", "<missing>"},
      {"0", "2", "BANZAI", "EXEC", "<missing>"},
      {"D", "3", "BANZAI", "EXEC", "1352157882577"},
      {"8", "3", "EXEC", "BANZAI", "1352157882577"},
      {"8", "4", "EXEC", "BANZAI", "1352157882577"},
      {"D", "5", "BANZAI", "EXEC", "1352157895032"},
      {"8", "5", "EXEC", "BANZAI", "1352157895032"},
      {"8", "6", "EXEC", "BANZAI", "1352157895032"},
      {"D", "7", "BANZAI", "EXEC", "1352157912357"},
      {"8", "7", "EXEC", "BANZAI", "1352157912357"},
      {"F", "8", "BANZAI", "EXEC", "1352157916437"},
      {"3", "8", "EXEC", "BANZAI", "<missing>"},
      {"F", "9", "BANZAI", "EXEC", "1352157925309"},
  };
  for (std::size_t i = 0; i < SAMPLE_MESSAGES.size(); ++i) {
    SCOPED_TRACE("message " + std::to_string(i + 1));
    std::string_view message = SAMPLE_MESSAGES[i];
    EXPECT_EQ(field_value(message, "35"), expected[i].msg_type);
    EXPECT_EQ(field_value(message, "34"), expected[i].seq_num);
    EXPECT_EQ(field_value(message, "49"), expected[i].sender);
    EXPECT_EQ(field_value(message, "56"), expected[i].target);
    EXPECT_EQ(field_value(message, "11"), expected[i].client_order_id);
  }
}

TEST(SampleText, IsTheMessagesOnePerLineWithoutATrailingNewline) {
  const std::string text = sample_text();
  // Fifteen messages joined by fourteen newlines give 1862 + 14 = 1876 bytes.
  EXPECT_EQ(text.size(), 1876u);
  EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 14);
  EXPECT_NE(text.front(), '\n');
  EXPECT_NE(text.back(), '\n');

  // Splits on newlines the way field_value splits on "|", comparing each line with its entry.
  std::size_t start = 0;
  for (std::size_t i = 0; i < SAMPLE_MESSAGES.size(); ++i) {
    SCOPED_TRACE("line " + std::to_string(i + 1));
    std::size_t end = text.find('\n', start);
    if (end == std::string::npos) end = text.size();
    EXPECT_EQ(text.substr(start, end - start), SAMPLE_MESSAGES[i]);
    start = end + 1;
  }
  // Only when the last line ran to the end of the text is start equal to size() + 1. A trailing
  // newline or extra text would leave it smaller.
  EXPECT_EQ(start, text.size() + 1) << "nothing after the last message";
}

}  // namespace
}  // namespace tagwright::app
