// --filter with TAG=VALUE terms, which let the decoder pass over the messages whose text cannot
// hold the field unparsed: what it prints must be what it prints without the filter, less the
// messages that lack the field.

#include <gtest/gtest.h>

#include <algorithm>
#include <random>
#include <sstream>
#include <string>
#include <vector>

#include <nlohmann/json.hpp>

#include "decode_runner.h"
#include "fixt_session.h"

namespace {

using tagwright::testing_cli::decode;
using tagwright::testing_cli::Result;
using tagwright::testing_cli::temp_path;
using tagwright::testing_cli::write_file;

// Bodies of FIXT messages, "|" standing for the delimiter: OrdStatus 2 where its bytes mislead, and
// WorkingIndicator (636), which FIX 5.0 SP2 names and FIX 4.0 does not, so that a message named
// under the wrong Logon's DefaultApplVerID reads otherwise.
const std::vector<std::string> BODIES = {
    "35=8|39=2|636=Y",     "35=8|39=0|636=N",          "35=8|139=2|636=Y",    "35=8|39=22",
    "35=8|58=a 39=2 b",    "35=8|95=6|96=x|39=2",      "35=8| 39=2 |636=Y",   "35=D|58=39=2",
    "35=8|269=0|39=1|39=2", "35=0",
};

// A FIX 4.0 session, then a FIX 5.0 SP2 one, each Logon followed by a run of messages.
std::string fixt_log(unsigned seed, char delimiter) {
  std::mt19937 random(seed);
  std::string log;
  for (const std::string_view logon : {tagwright::test_support::FIX40_LOGON, tagwright::test_support::FIX50SP2_LOGON}) {
    log += std::string(logon) + "\n";
    for (int i = 0; i < 60; ++i) {
      log += "8=FIXT.1.1|9=0|" + BODIES[random() % BODIES.size()] + "|34=" + std::to_string(i + 2) + "|10=000|\n";
    }
  }
  std::replace(log.begin(), log.end(), '|', delimiter);
  return log;
}

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// Whether a message printed as a JSON line (--json: its fields; --rows: its tags and values side by
// side) has a field with exactly `tag` and `value`.
bool printed_with_field(const std::string& line, const std::string& tag, const std::string& value) {
  const nlohmann::json message = nlohmann::json::parse(line);
  if (message.contains("tags")) {
    for (std::size_t i = 0; i < message["tags"].size(); ++i) {
      if (std::to_string(message["tags"][i].get<unsigned>()) == tag && message["values"][i] == value) return true;
    }
    return false;
  }
  for (const nlohmann::json& field : message["fields"]) {
    if (field["tag"] == tag && field["value"] == value) return true;
  }
  return false;
}

TEST(DecodeFilter, PrintsWhatTheWholeOutputHoldsOfTheMessagesWithTheField) {
  std::size_t found = 0;
  for (const char delimiter : {'|', '\x01'}) {
    const std::string path = temp_path("filter.log");
    write_file(path, fixt_log(7, delimiter));
    for (const std::vector<std::string>& form : {std::vector<std::string>{"--json"}, {"--json", "--lines"}, {"--rows"}}) {
      std::vector<std::string> args = form;
      args.insert(args.end(), {"--dictionary", "standard", path});
      const Result all = decode(args);
      ASSERT_EQ(all.status, 0) << all.err;
      const std::vector<std::string> every = lines_of(all.out);
      ASSERT_EQ(every.size(), 122u);
      for (const auto& [tag, value] : std::vector<std::pair<std::string, std::string>>{{"39", "2"}, {"636", "Y"}}) {
        SCOPED_TRACE(tag + "=" + value + (delimiter == '|' ? " in a \"|\" log" : " in an SOH log") +
                     ", " + form.back());
        std::string expected;
        for (const std::string& line : every) {
          if (printed_with_field(line, tag, value)) expected += line + "\n";
        }
        found += std::count(expected.begin(), expected.end(), '\n');
        std::vector<std::string> filtered = args;
        filtered.insert(filtered.end() - 1, {"--filter", tag + "=" + value});
        const Result only = decode(filtered);
        EXPECT_EQ(only.status, 0) << only.err;
        EXPECT_EQ(only.out, expected);
      }
    }
  }
  EXPECT_GT(found, 100u);
}

}  // namespace
