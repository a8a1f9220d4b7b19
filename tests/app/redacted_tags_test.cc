/*
 * Covers the redacted-tags setting in two parts. Typed text is parsed into tag numbers or into one
 * error message. The list is kept in the same settings file as the dictionary choice, and writing
 * either one leaves the other in place. A key that is not a list of numeric strings reads back as
 * empty. The KeptSettingsFile fixture supplies path_ and write_raw.
 */
#include "app/redacted_tags.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "app/saved_dictionary_choice.h"
#include "kept_settings_file.h"

namespace tagwright::app {
namespace {

// By these cases, spaces, commas and tabs separate tags, and duplicates are dropped in first-seen
// order ("58 58 1128 58" gives 58, 1128). A tag has one to nine digits with no leading zero or
// sign. The first bad token is named alone and empties the list, so "58 abc" gives no tags. The
// typed text is kept verbatim, even on error.
TEST(RedactedTags, TypedTextIsTagNumbersOrSaysWhatIsWrong) {
  struct Case {
    std::string text;
    std::vector<std::string> tags;
    std::string error;
  };
  const std::vector<Case> cases = {
      {"", {}, ""},
      {"   ", {}, ""},
      {"1128 58", {"1128", "58"}, ""},
      {" 58,1128\t9 ", {"58", "1128", "9"}, ""},
      {"58 58 1128 58", {"58", "1128"}, ""},
      {"123456789", {"123456789"}, ""},
      {"58 abc", {}, "'abc' is not a tag number: type numbers such as 1128 58."},
      {"058", {}, "'058' is not a tag number: type numbers such as 1128 58."},
      {"0", {}, "'0' is not a tag number: type numbers such as 1128 58."},
      {"1234567890", {}, "'1234567890' is not a tag number: type numbers such as 1128 58."},
      {"-58", {}, "'-58' is not a tag number: type numbers such as 1128 58."},
      {"58=x", {}, "'58=x' is not a tag number: type numbers such as 1128 58."},
  };
  for (const Case& each : cases) {
    const RedactedTags typed = parse_redacted_tags(each.text);
    EXPECT_EQ(typed.tags, each.tags) << each.text;
    EXPECT_EQ(typed.error, each.error) << each.text;
    EXPECT_EQ(typed.text, each.text);
  }
}

class KeptRedactedTags : public KeptSettingsFile {};

TEST_F(KeptRedactedTags, TheTagsAndTheDictionaryChoiceShareTheFileAndKeepEachOther) {
  // Comparing the whole RedactedTags also checks that a missing file gives an empty error.
  EXPECT_EQ(read_redacted_tags(path_), RedactedTags{}) << "no file: none";
  const DictionaryChoice choice{dictionary::DictionaryMode::standard_and_files, {"/a/venue.xml"}};
  ASSERT_EQ(write_dictionary_choice(path_, choice), "");
  EXPECT_EQ(read_redacted_tags(path_), RedactedTags{}) << "a file without the key: none";
  ASSERT_EQ(write_redacted_tags(path_, {"1128", "58"}), "");
  EXPECT_EQ(read_redacted_tags(path_).tags, (std::vector<std::string>{"1128", "58"}));
  // The text read back is the tags joined by single spaces.
  EXPECT_EQ(read_redacted_tags(path_).text, "1128 58");
  // The choice of dictionaries reads as before, and saving it again keeps the tags.
  EXPECT_EQ(read_dictionary_choice(path_).choice, choice);
  EXPECT_EQ(read_dictionary_choice(path_).error, "");
  ASSERT_EQ(write_dictionary_choice(path_, {dictionary::DictionaryMode::standard, {}}), "");
  EXPECT_EQ(read_redacted_tags(path_).tags, (std::vector<std::string>{"1128", "58"}));
  // No file with a .new suffix beside the settings file is left behind after a write.
  EXPECT_FALSE(std::filesystem::exists(path_.string() + ".new"));
}

TEST_F(KeptRedactedTags, AKeyThatIsNotAListOfTagNumbersReadsAsNone) {
  // In turn, these are a string instead of a list, a number instead of a string, a non-numeric
  // element, a top-level array, and text that is not JSON. Each reads as an empty RedactedTags
  // with no error.
  for (const std::string text : {R"({"redacted_tags": "58"})", R"({"redacted_tags": [58]})",
                                 R"({"redacted_tags": ["58", "x"]})", R"(["58"])", "not json"}) {
    write_raw(text);
    EXPECT_EQ(read_redacted_tags(path_), RedactedTags{}) << text;
  }
}

}  // namespace
}  // namespace tagwright::app
