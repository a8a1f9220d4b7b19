#pragma once

// tagwright-decode's command line: what it asks for, read from the arguments, and the --help text.
// Parsing only; run_decode prints, decodes or refuses as the result says.

#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

#include "query/query.h"

namespace tagwright::cli {

struct DecodeOptions {
  enum class Action {
    decode,                    // the files, as the options below say
    print_help,                // help_text() on standard output
    print_version,             // "tagwright-decode VERSION" on standard output
    print_about_dictionaries,  // where the standard dictionaries come from, on standard output
  };
  Action action = Action::decode;
  bool json = false;    // --json: JSON Lines instead of raw text
  bool check = false;   // --check: only the messages that fail a check
  bool follow = false;  // --follow: go on reading what is appended to the last file
  bool summary = false;  // --summary: what happened in the sessions instead of the messages
  bool lines = false;    // --lines: one message a line, after the engine's time stamp and direction
  bool csv = false;      // --csv: one CSV row per message instead of raw text
  bool rows = false;     // --rows: one flat JSON object per message, for a store
  // --separator: the text between fields ("auto": found in the log); none: the usual delimiters.
  std::optional<std::string> separator;
  // --columns: the tags whose values follow the timeline's columns in --csv, in order.
  std::vector<std::string> columns;
  // --filter: only the messages this finds (the last --filter given).
  std::optional<query::Query> filter;
  // The --dictionary values, in order: "standard" or a dictionary file.
  std::vector<std::string> dictionaries;
  // The files read as one log, in order, as given; "-" is standard input, the only file when
  // none is given.
  std::vector<std::string> files;

  friend bool operator==(const DecodeOptions&, const DecodeOptions&) = default;
};

// Why the arguments were refused, as told on standard error after "tagwright-decode: ", e.g.
// "unknown option '--jsn'\nTry 'tagwright-decode --help'.". The exit status is then 2.
struct OptionsError {
  std::string message;

  friend bool operator==(const OptionsError&, const OptionsError&) = default;
};

// Reads the arguments after the program's name, in order: the first --help, --version or
// --about-dictionaries decides, unless an argument before it is refused; an unknown option,
// --filter or --dictionary without a value, or a malformed query refuses the whole line; after
// "--" every argument is a file, and so is "-". --follow then needs files, none of them "-", and
// a filter without order: terms. --csv takes no --json or --summary; --columns needs --csv and
// tags (numbers separated by blanks or commas); --separator a text ("\t" is a tab) or "auto".
// --rows takes no --json, --csv or --summary.
std::variant<DecodeOptions, OptionsError> parse_options(std::span<const std::string_view> arguments);

// What `tagwright-decode --help` prints (the manual page is made from it).
std::string_view help_text();

}  // namespace tagwright::cli
