#pragma once

// The window's command line: `tagwright [--help] [--version] [--dictionary standard|DICT]... [FILE...|-]`. Parsing only;
// the program prints, exits or opens the window as the result says.

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace tagwright {

struct CommandLine {
  enum class Action {
    open_window,    // the window, with `files` opened in it (none: the window as it starts empty)
    print_help,     // the usage text on standard output, status 0
    print_version,  // "tagwright VERSION" on standard output, status 0
    refuse,         // `complaint` and the usage on standard error, status 2
  };
  Action action = Action::open_window;
  // The log files to open, in order, as given.
  std::vector<std::string> files;
  // "-": the log is standard input, followed while it flows. Alone: it cannot be read with files.
  bool standard_input = false;
  // The --dictionary values, in order: "standard" or a dictionary file (see
  // dictionary/dictionary_choice.h). Loaded by the program before the window opens.
  std::vector<std::string> dictionaries;
  // Why the arguments were refused, e.g. "unknown option '--frobnicate'".
  std::string complaint;

  friend bool operator==(const CommandLine&, const CommandLine&) = default;
};

// Reads the arguments after the program's name. The first --help or --version decides; an
// unknown option, or --dictionary without a value, refuses the whole line; after "--" every argument is a file. A "-"
// before it is standard input, refused with any file beside it.
CommandLine parse_command_line(std::span<const std::string_view> arguments);

// What `tagwright --help` prints.
std::string_view command_line_usage();

}  // namespace tagwright
