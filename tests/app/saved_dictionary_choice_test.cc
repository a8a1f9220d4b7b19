/*
 * Exercises the saved dictionary choice: writing it to a JSON file, reading it back, and finding
 * where the file lives. read_dictionary_choice returns a SavedChoice holding the choice and an
 * error text. write_dictionary_choice returns an empty string on success or the reason it failed.
 * The failed reads shown all give the default DictionaryChoice, with a reason prefixed by the
 * path. dictionary_choice_path is checked against XDG_CONFIG_HOME and HOME, which the test sets
 * and then restores.
 */
#include "app/saved_dictionary_choice.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <unistd.h>

#include "kept_settings_file.h"

namespace tagwright::app {
namespace {

using dictionary::DictionaryMode;

// Takes path_ and write_raw from KeptSettingsFile. The directory listing further down expects
// path_'s directory to hold nothing but dictionaries.json.
class DictionaryChoiceFile : public KeptSettingsFile {};

// A first run has no file yet, so an absent file is not an error: the error text stays empty.
TEST_F(DictionaryChoiceFile, AMissingFileIsTheBuiltInChoiceWithoutComplaint) {
  const SavedChoice saved = read_dictionary_choice(path_);
  EXPECT_EQ(saved.choice, DictionaryChoice{});
  EXPECT_EQ(saved.error, "");
}

TEST_F(DictionaryChoiceFile, EveryChoiceReadsBackAsWritten) {
  // Covers each mode and files kept under a mode that ignores them. It also covers a path with a
  // blank, quotes and a non-ASCII letter that must survive JSON escaping, and a fourth choice with
  // its third member set.
  const DictionaryChoice choices[] = {
      {DictionaryMode::built_in, {}},
      {DictionaryMode::standard, {"/kept/while/unused.xml"}},
      {DictionaryMode::standard_and_files, {"/a/venue.xml", "/b/with space \"quoted\" \u00e9.xml"}},
      {DictionaryMode::standard, {}, true},
  };
  for (const DictionaryChoice& choice : choices) {
    // Stops the loop at a failed write, since reading the file back would only repeat the failure.
    ASSERT_EQ(write_dictionary_choice(path_, choice), "");
    const SavedChoice saved = read_dictionary_choice(path_);
    EXPECT_EQ(saved.error, "");
    // The mode's key names the failing case in the output.
    EXPECT_EQ(saved.choice, choice) << mode_key(choice.mode);
  }
  // Nothing is left beside the file.
  EXPECT_FALSE(std::filesystem::exists(path_.string() + ".new"));
}

// A file without read_log_lines reads it as false. A key this reader does not know, like the last
// case's, is ignored rather than reported.
TEST_F(DictionaryChoiceFile, ReadLogLinesIsOffUnlessTheFileSaysSoAndKeysUnknownHereAreLeftAlone) {
  const struct {
    const char* text;
    bool read_log_lines;
  } cases[] = {
      {R"({"mode": "standard", "files": []})", false},
      {R"({"mode": "standard", "files": [], "read_log_lines": true})", true},
      {R"({"mode": "standard", "files": [], "read_log_lines": false})", false},
      {R"({"mode": "standard", "read_log_lines": true, "a_later_setting": [1, 2]})", true},
  };
  for (const auto& each : cases) {
    write_raw(each.text);
    const SavedChoice saved = read_dictionary_choice(path_);
    EXPECT_EQ(saved.error, "") << each.text;
    EXPECT_EQ(saved.choice.mode, DictionaryMode::standard) << each.text;
    EXPECT_EQ(saved.choice.read_log_lines, each.read_log_lines) << each.text;
  }
  // Turned off, it is written off: a choice written over a file that had it on does not keep it on.
  write_raw(R"({"mode": "standard", "files": [], "read_log_lines": true})");
  // Writing a choice with read_log_lines left at its default replaces the true that was in the
  // file.
  ASSERT_EQ(write_dictionary_choice(path_, {DictionaryMode::standard, {}}), "");
  EXPECT_FALSE(read_dictionary_choice(path_).choice.read_log_lines);
}

TEST_F(DictionaryChoiceFile, AMalformedFileGivesTheDefaultAndSaysWhy) {
  const struct {
    const char* text;
    const char* reason;
  } cases[] = {
      {"", "not a JSON object"},
      {"{\"mode\": ", "not a JSON object"},
      {"[1, 2]", "not a JSON object"},
      {"{\"mode\": \"everything\"}", "unknown \"mode\""},
      {"{\"mode\": 3}", "unknown \"mode\""},
      {"{\"mode\": \"standard\", \"files\": \"/x.xml\"}", "\"files\" is not a list"},
      {"{\"mode\": \"standard\", \"files\": [\"/x.xml\", 7]}", "\"files\" holds something other than a path"},
  };
  // Each case overwrites the same file, so every read sees only that case's text.
  for (const auto& c : cases) {
    write_raw(c.text);
    const SavedChoice saved = read_dictionary_choice(path_);
    EXPECT_EQ(saved.choice, DictionaryChoice{}) << c.text;
    // The reason follows the path and ": ". Truncated JSON and a JSON array both count as not an
    // object, and a number for "mode" is an unknown mode just like an unknown name.
    EXPECT_EQ(saved.error, path_.string() + ": " + c.reason) << c.text;
  }
}

// A directory where the file should be: read, it is called what it is, not a malformed file; a
// save over it fails, says why, and leaves the directory as it was and nothing beside it.
TEST_F(DictionaryChoiceFile, ADirectoryInThePlaceOfTheFileIsNamedAndASaveOverItLeavesNothingBehind) {
  // Creating a child inside turns path_ into a non-empty directory, which the failed save must
  // leave intact.
  std::filesystem::create_directories(path_ / "inside");
  const SavedChoice saved = read_dictionary_choice(path_);
  EXPECT_EQ(saved.choice, DictionaryChoice{});
  // The message carries the system's own text, "Is a directory", after "cannot be read: ".
  EXPECT_EQ(saved.error, path_.string() + ": cannot be read: Is a directory");

  const DictionaryChoice choice{DictionaryMode::standard, {}};
  // A failed write returns the path and the reason instead of an empty string.
  EXPECT_EQ(write_dictionary_choice(path_, choice), path_.string() + ": Is a directory");
  EXPECT_TRUE(std::filesystem::is_directory(path_ / "inside"));
  // Lists everything in the parent directory, where a temporary file left by the failed save would
  // appear.
  std::vector<std::string> beside;
  for (const auto& entry : std::filesystem::directory_iterator(path_.parent_path())) {
    beside.push_back(entry.path().filename().string());
  }
  EXPECT_EQ(beside, std::vector<std::string>{"dictionaries.json"}) << "the failed save left a file behind";

  // Once the directory is gone, the same save succeeds.
  std::filesystem::remove_all(path_);
  // remove_all just above clears the directory, so the same path now takes an ordinary file.
  EXPECT_EQ(write_dictionary_choice(path_, choice), "");
  EXPECT_EQ(read_dictionary_choice(path_).choice, choice);
}

// Both variables are saved first and put back at the end so later tests see the same environment.
// One that was unset or empty before stays unset.
TEST(DictionaryChoicePath, FollowsXdgConfigHomeElseHome) {
  const std::string old_config = std::getenv("XDG_CONFIG_HOME") ? std::getenv("XDG_CONFIG_HOME") : "";
  const std::string old_home = std::getenv("HOME") ? std::getenv("HOME") : "";
  ::setenv("XDG_CONFIG_HOME", "/cfg", 1);
  ::setenv("HOME", "/home/ann", 1);
  // An absolute XDG_CONFIG_HOME wins over HOME: /cfg gives /cfg/tagwright/dictionaries.json.
  EXPECT_EQ(dictionary_choice_path(), std::filesystem::path("/cfg/tagwright/dictionaries.json"));
  // A relative XDG_CONFIG_HOME is ignored, as the XDG rules say.
  ::setenv("XDG_CONFIG_HOME", "relative", 1);
  // Falls back to HOME plus .config, here /home/ann/.config/tagwright/dictionaries.json.
  EXPECT_EQ(dictionary_choice_path(), std::filesystem::path("/home/ann/.config/tagwright/dictionaries.json"));
  ::unsetenv("XDG_CONFIG_HOME");
  ::unsetenv("HOME");
  // With neither variable set there is no path at all, not a relative one.
  EXPECT_EQ(dictionary_choice_path(), std::nullopt);
  if (!old_config.empty()) ::setenv("XDG_CONFIG_HOME", old_config.c_str(), 1);
  if (!old_home.empty()) ::setenv("HOME", old_home.c_str(), 1);
}

}  // namespace
}  // namespace tagwright::app
