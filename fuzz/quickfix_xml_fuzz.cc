// libFuzzer target for loading QuickFIX XML dictionaries.
//
// Any input must load or be refused, never crash or hang (components that include each
// other, groups nested without end). A refusal names the source, a line inside the input
// and a reason of one short line, whatever names the input holds; a dictionary names its
// source.

#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>
#include <variant>

#include "dictionary/quickfix_xml.h"

namespace {

using tagwright::dictionary::FixDictionary;
using tagwright::dictionary::LoadError;

constexpr std::string_view SOURCE = "venue.xml";
// Quoted names are cut to 80 bytes; a reason holds at most a few of them.
constexpr std::size_t MAX_REASON_BYTES = 400;

void check(bool ok, const char* what) {
  if (!ok) {
    std::fprintf(stderr, "invariant broken: %s\n", what);
    std::abort();
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  std::string_view text(reinterpret_cast<const char*>(data), size);
  auto result = tagwright::dictionary::load_quickfix_xml_text(text, SOURCE);
  if (const auto* dictionary = std::get_if<FixDictionary>(&result)) {
    check(dictionary->source == SOURCE, "a dictionary names its source");
    return 0;
  }
  const auto& error = std::get<LoadError>(result);
  auto lines = 1 + std::count(text.begin(), text.end(), '\n');
  check(error.file == SOURCE, "an error names its source");
  check(error.line >= 1 && error.line <= lines, "an error's line is inside the input");
  check(!error.reason.empty() && error.reason.size() <= MAX_REASON_BYTES, "a reason is short");
  check(std::none_of(error.reason.begin(), error.reason.end(), [](char c) { return c == '\n' || c == '\r'; }),
        "a reason is one line");
  return 0;
}
