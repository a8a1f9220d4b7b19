/*
 * Tests the JSON writers. append_json_string is compared with nlohmann::json's own escaping over
 * fixed and pseudo-random bytes. append_json_line is parsed back to check that it writes one
 * newline-terminated object with its members in a fixed order. The last test drains output through
 * a callback with a small drain size, then rebuilds the line from the drained pieces plus what is
 * left in the output string.
 */
#include "format/json_line.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <nlohmann/json.hpp>
#include <string>
#include <vector>

#include "parser/parse_message.h"

namespace tagwright::format {
namespace {

// Starts from an empty buffer, so the result is exactly the quoted, escaped text.
std::string json_string(std::string_view text) {
  std::string out;
  append_json_string(out, text);
  return out;
}

// What nlohmann::json writes for the same text, replacing invalid UTF-8, with U+2028 and U+2029
// escaped as well (the library writes them as they are).
std::string library_json_string(std::string_view text) {
  // dump(-1, ...) writes without indentation, and ensure_ascii false keeps non-ASCII as UTF-8.
  // error_handler_t::replace puts U+FFFD for invalid sequences instead of throwing.
  std::string dumped =
      nlohmann::json(std::string(text)).dump(-1, ' ', false, nlohmann::json::error_handler_t::replace);
  std::string escaped;
  for (std::size_t i = 0; i < dumped.size(); ++i) {
    const std::string_view rest = std::string_view(dumped).substr(i);
    // Both separators share their first two bytes and differ only in the third, so rest[2] picks
    // the escape. i += 2 plus the loop's ++i steps over all three bytes.
    if (rest.starts_with("\xE2\x80\xA8") || rest.starts_with("\xE2\x80\xA9")) {
      escaped += rest[2] == '\xA8' ? "\\u2028" : "\\u2029";
      i += 2;
    } else {
      escaped += dumped[i];
    }
  }
  return escaped;
}

TEST(JsonString, EscapesAndReplacesLikeTheJsonLibrary) {
  using namespace std::string_literals;
  const std::string cases[] = {
      "",
      "plain text 123",
      "\"quoted\" back\\slash /slash",
      "\b\f\n\r\t\x01\x1f\x7f"s,
      "\0nul"s,
      "caf\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80",    // valid two-, three- and four-byte characters
      "caf\xE9",                                      // Latin-1
      "\xC0\x80",                                     // overlong
      "\xC1\xBF",
      "\xE0\x80\x80",
      "\xED\xA0\x80",                                 // surrogate
      "\xF4\x90\x80\x80",                             // above U+10FFFF
      "\xF5\x80",
      "\xFF\xFE",
      "\x80\xBF",                                     // continuation bytes alone
      "\xF0\x9F\x98",                                 // cut short at the end
      "\xF0\x9F\x98x",
      "\xE2\x82\xE2\x82\xAC",
      "\xC3",
      "line\xE2\x80\xA8separator\xE2\x80\xA9paragraph \xE2\x80\xA7\xE2\x80\xAA",  // U+2028, U+2029 and neighbours
  };
  for (const auto& c : cases) {
    // PrintToString shows non-printable bytes escaped, so a failing case stays readable in the
    // log.
    SCOPED_TRACE(testing::PrintToString(c));
    EXPECT_EQ(json_string(c), library_json_string(c));
  }
}

TEST(JsonString, EscapesTheLineAndParagraphSeparatorsThatLineReadersSplitAt) {
  EXPECT_EQ(json_string("a\u2028b\u2029c"), "\"a\\u2028b\\u2029c\"");
}

TEST(JsonString, AgreesWithTheJsonLibraryOnRandomBytes) {
  // A fixed seed makes all 20000 rounds the same on every run; next returns the top byte of the
  // 64-bit state.
  std::uint64_t state = 7;
  auto next = [&] {
    state = state * 6364136223846793005ull + 1442695040888963407ull;
    return static_cast<unsigned char>(state >> 56);
  };
  // Bytes drawn mostly from the ranges where UTF-8 decisions are made.
  const unsigned char interesting[] = {0x00, 0x1F, 0x22, 0x41, 0x5C, 0x7F, 0x80, 0x8F, 0x90, 0x9F, 0xA0,
                                       0xBF, 0xC0, 0xC2, 0xDF, 0xE0, 0xED, 0xEF, 0xF0, 0xF4, 0xF5, 0xFF};
  for (int round = 0; round < 20000; ++round) {
    std::string text;
    std::size_t size = next() % 12;
    for (std::size_t i = 0; i < size; ++i) {
      unsigned char b = next();
      // Bytes below 128 are mapped into the table and bytes from 128 up are used as drawn, so each
      // text mixes chosen low bytes with arbitrary high ones.
      text.push_back(static_cast<char>(b < 128 ? interesting[b % sizeof interesting] : b));
    }
    // ASSERT stops at the first disagreement, so one bad text does not flood the log.
    ASSERT_EQ(json_string(text), library_json_string(text)) << testing::PrintToString(text);
  }
}

TEST(JsonLine, WritesOneObjectWithMembersInDeclarationOrder) {
  auto message = parser::parse_message(
      "8=FIX.4.2|35=8|52=20240102-10:11:12|49=S|56=T|11=C|54=2|38=5|55=X|58=a\"b|150=1|9999=z|");
  std::string line;
  append_json_line(line, message);
  ASSERT_FALSE(line.empty());
  EXPECT_EQ(line.back(), '\n');
  // The only newline is the last byte, so every newline inside a value must be escaped.
  EXPECT_EQ(line.find('\n'), line.size() - 1);

  // ordered_json keeps members in parsed order, so the key list reflects the writer's order.
  auto json = nlohmann::ordered_json::parse(line);
  std::vector<std::string> keys;
  for (const auto& item : json.items()) keys.push_back(item.key());
  EXPECT_EQ(keys, (std::vector<std::string>{"fields", "time", "sender", "target", "msg_type", "label",
                                            "client_order_id", "side", "order_qty", "symbol", "text"}));
  ASSERT_EQ(json["fields"].size(), message.fields.size());
  for (std::size_t i = 0; i < message.fields.size(); ++i) {
    const auto& f = json["fields"][i];
    std::vector<std::string> field_keys;
    for (const auto& item : f.items()) field_keys.push_back(item.key());
    EXPECT_EQ(field_keys, (std::vector<std::string>{"tag", "value", "tag_name", "value_description"}));
    EXPECT_EQ(f["tag"], std::string(message.fields[i].tag));
    EXPECT_EQ(f["value"], std::string(message.fields[i].value));
    EXPECT_EQ(f["tag_name"], std::string(message.fields[i].tag_name));
    EXPECT_EQ(f["value_description"], std::string(message.fields[i].value_description));
  }
  // time is the clock part of SendingTime 20240102-10:11:12, without the date.
  EXPECT_EQ(json["time"], "10:11:12");
  EXPECT_EQ(json["sender"], "S");
  EXPECT_EQ(json["target"], "T");
  EXPECT_EQ(json["msg_type"], "8");
  EXPECT_EQ(json["label"], "ER PARTIAL");
  EXPECT_EQ(json["client_order_id"], "C");
  EXPECT_EQ(json["side"], "SELL");
  EXPECT_EQ(json["order_qty"], "5");
  EXPECT_EQ(json["symbol"], "X");
  EXPECT_EQ(json["text"], "a\"b");
}

TEST(JsonLine, AnEmptyMessageStillHasEveryMember) {
  std::string line;
  append_json_line(line, parser::FixMessage());
  EXPECT_EQ(line,
            "{\"fields\":[],\"time\":\"\",\"sender\":\"\",\"target\":\"\",\"msg_type\":\"\",\"label\":\"\","
            "\"client_order_id\":\"\",\"side\":\"\",\"order_qty\":\"\",\"symbol\":\"\",\"text\":\"\"}\n");
}

// A long value is written in slices, drained as it goes; a slice never ends inside a byte sequence,
// so an invalid one cut off by the slicing is still one U+FFFD.
TEST(JsonLine, DrainsWithinALongValueAndReplacesAsIfWhole) {
  // The two bytes of a cut-short sequence sit at offsets 15 and 16 of the value, so a plain
  // 16-byte slice would split them.
  const std::string value = std::string(15, 'a') + "\xE2\x80" + std::string(200, 'b');
  const parser::FixMessage message = parser::parse_message("58=" + value);
  std::string written;
  std::string out;
  std::size_t drains = 0;
  // Each call gets the text written so far; clearing it shows the writer carries on in the same
  // string, and written keeps the pieces in order.
  append_json_line(out, message, 16, [&](std::string& text) {
    // Less than the drain size before a member, its name, one slice of 16 bytes escaped, a quote.
    EXPECT_LE(text.size(), 16u + 24u + 16u * 6u + 1u);
    written += text;
    text.clear();
    ++drains;
  });
  written += out;
  // The cut sequence becomes one U+FFFD, exactly as if the value had been escaped whole.
  const std::string replaced = std::string(15, 'a') + "\xEF\xBF\xBD" + std::string(200, 'b');
  EXPECT_EQ(written, "{\"fields\":[{\"tag\":\"58\",\"value\":\"" + replaced +
                         "\",\"tag_name\":\"Text\",\"value_description\":\"\"}],\"time\":\"\",\"sender\":\"\","
                         "\"target\":\"\",\"msg_type\":\"\",\"label\":\"\",\"client_order_id\":\"\",\"side\":\"\","
                         "\"order_qty\":\"\",\"symbol\":\"\",\"text\":\"" + replaced + "\"}\n");
  // The 217-byte value is written twice, for the field and for text, so with a drain size of 16
  // several drains must happen.
  EXPECT_GE(drains, 4u);
}

}  // namespace
}  // namespace tagwright::format
