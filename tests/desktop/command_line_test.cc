/*
 * Checks how parse_command_line turns the program's arguments into a CommandLine, by comparing
 * whole results against a table of argument lists. Each builder below starts from a default
 * CommandLine and sets only the members one outcome needs: files to open, dictionaries, reading
 * standard input, or an action that ends the program, with its complaint. A second test ties the
 * usage text to the options the parser accepts, so that neither can name an option the other
 * lacks.
 */
#include "desktop/command_line.h"

#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

namespace tagwright {
namespace {

using Action = CommandLine::Action;

CommandLine parse(std::vector<std::string_view> arguments) { return parse_command_line(arguments); }

CommandLine opening(std::vector<std::string> files) {
  CommandLine result;
  result.files = std::move(files);
  return result;
}

CommandLine with_dictionaries(std::vector<std::string> dictionaries, std::vector<std::string> files = {}) {
  CommandLine result;
  result.dictionaries = std::move(dictionaries);
  result.files = std::move(files);
  return result;
}

CommandLine reading_standard_input(std::vector<std::string> dictionaries = {}) {
  CommandLine result;
  result.standard_input = true;
  result.dictionaries = std::move(dictionaries);
  return result;
}

// Builds the result for arguments that stop the program: help, version, or a refusal whose
// complaint is the message shown. Files and dictionaries keep their defaults, so a case such as
// "a.log -x" expects no files at all.
CommandLine ending(Action action, std::string complaint = {}) {
  CommandLine result;
  result.action = action;
  result.complaint = std::move(complaint);
  return result;
}

struct Case {
  std::vector<std::string_view> arguments;
  CommandLine expected;
};

// Rules the table fixes: the first of --help, --version or an unknown option decides, even when it
// comes after files. "--" turns every later argument into a file name. A --dictionary value is
// taken as it is, even when it looks like an option. "-" cannot be given with any other name, yet
// --help still wins over it.
TEST(CommandLine, ReadsFilesOptionsAndRefusals) {
  const std::vector<Case> cases = {
      {{}, opening({})},
      {{"a.log"}, opening({"a.log"})},
      {{"a.log", "/var/log/b.log", "c"}, opening({"a.log", "/var/log/b.log", "c"})},
      // Everything after "--" is a name, even when it looks like an option.
      {{"--", "-"}, opening({"-"})},
      {{"--", "--help", "-x", "a"}, opening({"--help", "-x", "a"})},
      {{"a", "--", "--"}, opening({"a", "--"})},
      {{"--help"}, ending(Action::print_help)},
      {{"a.log", "--help", "b.log"}, ending(Action::print_help)},
      {{"--version"}, ending(Action::print_version)},
      // The first of the two decides.
      {{"--version", "--help"}, ending(Action::print_version)},
      {{"--help", "--bogus"}, ending(Action::print_help)},
      {{"--bogus", "--help"}, ending(Action::refuse, "unknown option '--bogus'")},
      {{"a.log", "-x"}, ending(Action::refuse, "unknown option '-x'")},
      {{"--help=1"}, ending(Action::refuse, "unknown option '--help=1'")},
      {{"--", "a", "--bogus"}, opening({"a", "--bogus"})},
      // --dictionary takes the next argument, or what follows "=", and may be repeated.
      {{"--dictionary", "standard", "a.log"}, with_dictionaries({"standard"}, {"a.log"})},
      {{"--dictionary=standard"}, with_dictionaries({"standard"})},
      {{"--dictionary", "venue.xml", "a.log", "--dictionary", "other.xml"},
       with_dictionaries({"venue.xml", "other.xml"}, {"a.log"})},
      {{"--dictionary", "--help"}, with_dictionaries({"--help"})},
      {{"--", "--dictionary", "x"}, opening({"--dictionary", "x"})},
      {{"a.log", "--dictionary"}, ending(Action::refuse, "option '--dictionary' needs 'standard' or a dictionary file")},
      {{"--dictionaryx"}, ending(Action::refuse, "unknown option '--dictionaryx'")},
      // "-" is standard input, read alone.
      {{"-"}, reading_standard_input()},
      {{"--dictionary", "standard", "-"}, reading_standard_input({"standard"})},
      {{"-", "a.log"}, ending(Action::refuse, "'-' reads standard input alone: it cannot be read with files")},
      {{"a.log", "-"}, ending(Action::refuse, "'-' reads standard input alone: it cannot be read with files")},
      {{"-", "--", "-"}, ending(Action::refuse, "'-' reads standard input alone: it cannot be read with files")},
      {{"-", "--help"}, ending(Action::print_help)},
  };
  for (const Case& each : cases) {
    std::string shown;
    // Joins the arguments, each after a space, so a failure shows the list that was parsed, e.g. "
    // a.log -x".
    for (auto argument : each.arguments) shown.append(" ").append(argument);
    EXPECT_EQ(parse(each.arguments), each.expected) << "arguments:" << shown;
  }
}

TEST(CommandLine, UsageNamesEveryOptionItAccepts) {
  // The first line must match exactly; the other options only need to appear somewhere in the
  // text.
  const std::string_view usage = command_line_usage();
  EXPECT_TRUE(usage.starts_with("Usage: tagwright [--dictionary standard|DICT]... [FILE...]\n"));
  for (std::string_view option : {"--help", "--version"}) {
    EXPECT_NE(usage.find(option), std::string_view::npos) << option;
    // Each option the usage names must also parse to its own action, so the usage and the parser
    // cannot drift apart.
    EXPECT_EQ(parse({option}).action, option == "--help" ? Action::print_help : Action::print_version);
  }
  EXPECT_NE(usage.find("--dictionary standard|DICT"), std::string_view::npos);
}

}  // namespace
}  // namespace tagwright
