/*
 * Turns the arguments after the program's name into a CommandLine in one pass: each goes to files,
 * standard input or dictionaries, or the pass ends early through ending_with with help, version or
 * a refusal. A last check refuses '-' beside files.
 */
#include "desktop/command_line.h"

#include <utility>

namespace tagwright {
namespace {

// Builds from a default CommandLine, so an early end drops the files and dictionaries gathered
// before it and keeps only the action and complaint.
CommandLine ending_with(CommandLine::Action action, std::string complaint = {}) {
  CommandLine result;
  result.action = action;
  result.complaint = std::move(complaint);
  return result;
}

}  // namespace

std::string_view command_line_usage() {
  return "Usage: tagwright [--dictionary standard|DICT]... [FILE...]\n"
         "       tagwright [--dictionary standard|DICT]... -\n"
         "Show FIX logs in a window: the FILEs are read in order as one log, with every\n"
         "message in a timeline and the selected one explained field by field. Without a\n"
         "FILE the window opens empty, ready for a paste. With - the log is standard\n"
         "input, shown as it flows (ssh host tail -F engine.log | tagwright -).\n"
         "\n"
         "  --dictionary standard|DICT\n"
         "             name tags and values by the standard dictionary of each message's FIX\n"
         "             version (4.0 to 5.0 SP2, FIXT.1.1), falling back to the built-in names;\n"
         "             a DICT (a QuickFIX XML file) is asked before the standard ones; repeat\n"
         "             the option for several DICTs, the first given asked first\n"
         "  --help     print this help and exit\n"
         "  --version  print the version and exit\n";
}

CommandLine parse_command_line(std::span<const std::string_view> arguments) {
  CommandLine result;
  bool options_done = false;
  constexpr std::string_view DICTIONARY = "--dictionary";
  for (std::size_t at = 0; at < arguments.size(); ++at) {
    const std::string_view argument = arguments[at];
    // Tested before the dash test below, since '-' itself starts with a dash; after '--' a '-' is
    // a file.
    if (!options_done && argument == "-") {
      result.standard_input = true;
    } else if (options_done || !argument.starts_with("-")) {
      result.files.emplace_back(argument);
    } else if (argument == "--") {
      options_done = true;
    } else if (argument == DICTIONARY) {
      // A trailing --dictionary has no value; otherwise the next argument is taken whatever it is,
      // so '--dictionary --help' adds '--help' as a dictionary.
      if (at + 1 == arguments.size()) {
        return ending_with(CommandLine::Action::refuse, "option '--dictionary' needs 'standard' or a dictionary file");
      }
      result.dictionaries.emplace_back(arguments[++at]);
    } else if (argument.starts_with("--dictionary=")) {
      // Skips the name and the '=': in '--dictionary=standard' the value starts at offset 13,
      // giving 'standard'; an empty value is kept as given.
      result.dictionaries.emplace_back(argument.substr(DICTIONARY.size() + 1));
    } else if (argument == "--help") {
      return ending_with(CommandLine::Action::print_help);
    } else if (argument == "--version") {
      return ending_with(CommandLine::Action::print_version);
    } else {
      return ending_with(CommandLine::Action::refuse, "unknown option '" + std::string(argument) + "'");
    }
  }
  // Checked after the loop, so '-' is refused beside files whichever of them comes first.
  if (result.standard_input && !result.files.empty()) {
    return ending_with(CommandLine::Action::refuse, "'-' reads standard input alone: it cannot be read with files");
  }
  return result;
}

}  // namespace tagwright
