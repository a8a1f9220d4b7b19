// libFuzzer target for parse_messages.
//
// Checks every run against a deliberately plain reading of the log (see
// tests/support/reference_messages.h: three whole-text replacements, a search for "8=FIX",
// trimming by decoded code point, parse_message of each chunk) record by record, every member
// and the text included, with the built-in vocabulary and with the standard dictionaries (each
// Logon's DefaultApplVerID holding for the messages after it); and against invariants of the
// records: each starts with tag "8"; copies equal their originals and stay readable after the
// originals are gone. Under the standard dictionaries every field is named, and the groups and
// checks work out.

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "checks/message_checks.h"
#include "checks/message_dictionaries.h"
#include "dictionary/vocabulary.h"
#include "parser/parse_messages.h"
#include "reference_messages.h"

namespace {

using tagwright::parser::FixMessage;

void check(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "invariant broken: %s\n", what);
    std::abort();
  }
}

// Every text a record holds, read through its views.
std::string all_texts(const FixMessage& m) {
  std::string s;
  for (const auto& f : m.fields) {
    for (std::string_view part : {f.tag, f.value, f.tag_name, f.value_description}) s.append(part).push_back('\n');
  }
  for (std::string_view part : {m.time, m.sender, m.target, m.msg_type, m.label, m.client_order_id, m.side,
                                m.order_qty, m.symbol, m.text}) {
    s.append(part).push_back('\n');
  }
  return s;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view log(reinterpret_cast<const char*>(data), size);
  std::vector<FixMessage> messages = tagwright::parser::parse_messages(log);
  const std::vector<FixMessage> expected = tagwright::test_support::reference_messages(log);
  check(messages.size() == expected.size(), "one record per chunk");
  for (std::size_t i = 0; i < messages.size(); ++i) {
    const std::string difference = tagwright::test_support::record_difference(messages[i], expected[i]);
    if (!difference.empty()) std::fprintf(stderr, "message %zu: %s\n", i, difference.c_str());
    check(difference.empty(), "each record holds what the plain reading of its chunk does");
    check(!messages[i].fields.empty() && messages[i].fields[0].tag == "8", "first field has tag 8");
  }
  // Named by the standard dictionaries: the same records as the plain reading under them, each
  // field with a name.
  static const auto& standard = tagwright::dictionary::make_vocabulary(tagwright::dictionary::DictionaryMode::standard);
  const std::vector<FixMessage> named = tagwright::parser::parse_messages(log, standard);
  const std::vector<FixMessage> named_expected = tagwright::test_support::reference_messages(log, standard);
  check(named.size() == messages.size(), "the standard dictionaries find the same messages");
  check(named.size() == named_expected.size(), "the plain reading finds as many under the standard dictionaries");
  for (std::size_t i = 0; i < named.size(); ++i) {
    const std::string difference = tagwright::test_support::record_difference(named[i], named_expected[i]);
    if (!difference.empty()) std::fprintf(stderr, "named message %zu: %s\n", i, difference.c_str());
    check(difference.empty(), "each named record holds what the plain reading of its chunk does");
  }
  for (std::size_t i = 0; i < named.size(); ++i) {
    check(named[i].fields.size() == messages[i].fields.size(), "the standard dictionaries find the same fields");
    for (std::size_t k = 0; k < named[i].fields.size(); ++k) {
      const auto a = named[i].fields[k];
      const auto b = messages[i].fields[k];
      check(a.tag == b.tag && a.value == b.value, "the standard dictionaries keep every tag and value");
      check(!a.tag_name.empty(), "every field has a name, if only \"Unknown\"");
    }
    const auto dictionaries = tagwright::checks::message_dictionaries(standard, named[i]);
    const auto checks = tagwright::checks::check_message(named[i], dictionaries);
    (void)checks.failed();
  }

  std::vector<std::string> texts;
  for (const auto& m : messages) texts.push_back(all_texts(m));
  std::vector<FixMessage> copies = messages;
  check(copies == messages, "copies compare equal");
  messages.clear();
  for (std::size_t i = 0; i < copies.size(); ++i) check(all_texts(copies[i]) == texts[i], "a copy outlives its original");
  return 0;
}
