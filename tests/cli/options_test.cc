// tagwright-decode's command line read into options, or refused with the exact text it prints.

#include "cli/options.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <string_view>
#include <variant>
#include <vector>

namespace tagwright::cli {
namespace {

using Action = DecodeOptions::Action;
using Parsed = std::variant<DecodeOptions, OptionsError>;

// Decoding `files` with whatever `change` sets.
template <typename Change>
DecodeOptions decoding(std::vector<std::string> files, Change change) {
  // Starts from default options, so an expected value differs from the defaults only in its files
  // and in what `change` sets; comparing it with parse_options' result also checks that every
  // other field stayed at its default.
  DecodeOptions options;
  options.files = std::move(files);
  change(options);
  return options;
}

// Plain decoding of `files`, everything else at its default: decoding({"-"}) is what an empty
// command line must give.
DecodeOptions decoding(std::vector<std::string> files) {
  return decoding(std::move(files), [](DecodeOptions&) {});
}

// The expected result of --help, --version or --about-dictionaries: only the action is set and
// files stay at their default, so a case like {"a.log", "--json", "--help"} passes only if the
// files and flags given alongside are dropped.
DecodeOptions ending(Action action) {
  DecodeOptions options;
  options.action = action;
  return options;
}

// Only for texts that parse: the query in parse_query's result is dereferenced without a check.
query::Query query_of(std::string_view text) { return *query::parse_query(text).query; }

// A one-line picture of a result for failure messages: a refusal as its text, otherwise the
// action, then each set flag, the separator, columns, the filter's term count, dictionaries and
// files in a fixed order, e.g. "action N lines csv file a.log".
std::string shown(const Parsed& parsed) {
  if (const auto* error = std::get_if<OptionsError>(&parsed)) return "refused: " + error->message;
  const DecodeOptions& options = std::get<DecodeOptions>(parsed);
  // The action shows as its underlying number, since the enum has no names to print here.
  std::string text = "action " + std::to_string(static_cast<int>(options.action));
  if (options.json) text += " json";
  if (options.check) text += " check";
  if (options.follow) text += " follow";
  if (options.lines) text += " lines";
  if (options.csv) text += " csv";
  if (options.rows) text += " rows";
  // Brackets make an empty or whitespace separator visible, e.g. a tab shows as "[\t]" with the
  // tab itself inside.
  if (options.separator) text += " separator [" + *options.separator + "]";
  for (const std::string& tag : options.columns) text += " column " + tag;
  // Only the filter's term count is shown, so two different filters of equal length look alike
  // here even when the comparison finds them different.
  if (options.filter) text += " filter of " + std::to_string(options.filter->terms.size()) + " terms";
  for (const std::string& dictionary : options.dictionaries) text += " dictionary " + dictionary;
  for (const std::string& file : options.files) text += " file " + file;
  return text;
}

// One command line, as the string_views parse_options takes, and either the options it must yield
// or its exact refusal.
struct Case {
  std::vector<std::string_view> arguments;
  Parsed expected;
};

// EXPECT_EQ only records a failure, so every case is checked even after one fails; each argument
// is printed in brackets so that an empty one, as in {"--filter", ""}, still shows.
void expect_each(const std::vector<Case>& cases) {
  for (const Case& each : cases) {
    std::string arguments;
    for (std::string_view argument : each.arguments) arguments.append(" [").append(argument).append("]");
    const Parsed parsed = parse_options(each.arguments);
    // The variants compare equal only when they hold the same alternative and equal values, so a
    // refusal where options were expected, or the other way round, fails too.
    EXPECT_EQ(parsed, each.expected) << "arguments:" << arguments << "\n  read as: " << shown(parsed)
                                     << "\n  expected: " << shown(each.expected);
  }
}

// The expected values encode the parser's rules: --filter given twice keeps the last query, a
// value after --filter, --dictionary or --separator is taken even when it looks like an option,
// "\\t" becomes a tab, and --columns splits on spaces and commas.
TEST(DecodeOptions, ReadsEveryOptionInOrder) {
  const std::vector<Case> cases = {
      // Without a file, standard input; "-" and every argument after "--" are files.
      {{}, decoding({"-"})},
      {{"a.log", "b.log"}, decoding({"a.log", "b.log"})},
      {{"a.log", "-", "b.log"}, decoding({"a.log", "-", "b.log"})},
      {{"--", "--json", "-x", "--"}, decoding({"--json", "-x", "--"})},
      {{"--json", "--check", "a.log"}, decoding({"a.log"}, [](DecodeOptions& o) { o.json = o.check = true; })},
      {{"a.log", "--follow"}, decoding({"a.log"}, [](DecodeOptions& o) { o.follow = true; })},
      {{"--summary", "--json", "a.log"}, decoding({"a.log"}, [](DecodeOptions& o) { o.summary = o.json = true; })},
      {{"--filter", "is:reject"}, decoding({"-"}, [](DecodeOptions& o) { o.filter = query_of("is:reject"); })},
      {{"--follow", "--", "a.log", "--bogus"}, decoding({"a.log", "--bogus"}, [](DecodeOptions& o) { o.follow = true; })},
      // --filter and --dictionary take the next argument, or what follows "=".
      {{"--filter", "35=D msft"}, decoding({"-"}, [](DecodeOptions& o) { o.filter = query_of("35=D msft"); })},
      {{"--filter=order:ORD1", "a.log"},
       decoding({"a.log"}, [](DecodeOptions& o) { o.filter = query_of("order:ORD1"); })},
      {{"--filter", ""}, decoding({"-"}, [](DecodeOptions& o) { o.filter = query::Query{}; })},
      {{"--filter", "--json"}, decoding({"-"}, [](DecodeOptions& o) { o.filter = query_of("--json"); })},
      {{"--filter", "35=D", "--filter", "35=A"}, decoding({"-"}, [](DecodeOptions& o) { o.filter = query_of("35=A"); })},
      {{"--dictionary", "standard", "--dictionary=venue.xml", "a.log", "--dictionary", "--help"},
       decoding({"a.log"}, [](DecodeOptions& o) { o.dictionaries = {"standard", "venue.xml", "--help"}; })},
      {{"--", "--dictionary", "x"}, decoding({"--dictionary", "x"})},
      // The first of --help, --version and --about-dictionaries decides, whatever follows.
      {{"--help"}, ending(Action::print_help)},
      {{"a.log", "--json", "--help", "--bogus"}, ending(Action::print_help)},
      {{"--version", "--help"}, ending(Action::print_version)},
      {{"--about-dictionaries", "--version", "a.log"}, ending(Action::print_about_dictionaries)},
      {{"--follow", "--help"}, ending(Action::print_help)},
      // Reading by lines, a separator of the log's own, CSV and its columns.
      {{"--lines", "--csv", "a.log"}, decoding({"a.log"}, [](DecodeOptions& o) { o.lines = o.csv = true; })},
      {{"--rows", "--lines", "--follow", "a.log"},
       decoding({"a.log"}, [](DecodeOptions& o) { o.rows = o.lines = o.follow = true; })},
      {{"--separator", "auto"}, decoding({"-"}, [](DecodeOptions& o) { o.separator = "auto"; })},
      {{"--separator=<SOH>", "a.log"}, decoding({"a.log"}, [](DecodeOptions& o) { o.separator = "<SOH>"; })},
      {{"--separator", "\\t"}, decoding({"-"}, [](DecodeOptions& o) { o.separator = "\t"; })},
      {{"--separator", "--json"}, decoding({"-"}, [](DecodeOptions& o) { o.separator = "--json"; })},
      {{"--csv", "--columns", "38 44,39  150"},
       decoding({"-"}, [](DecodeOptions& o) { o.csv = true, o.columns = {"38", "44", "39", "150"}; })},
      {{"--columns=58", "--csv"}, decoding({"-"}, [](DecodeOptions& o) { o.csv = true, o.columns = {"58"}; })},
  };
  expect_each(cases);
}

// Refusals are compared as exact text: most carry the try_help hint, while a query's own parse
// error and a --follow given standard input do not.
TEST(DecodeOptions, RefusesWithTheTextItPrints) {
  // Starts with a newline, so the hint is printed on a line of its own after the reason.
  const std::string try_help = "\nTry 'tagwright-decode --help'.";
  const std::vector<Case> cases = {
      {{"--jsn", "a.log"}, OptionsError{"unknown option '--jsn'" + try_help}},
      {{"-x"}, OptionsError{"unknown option '-x'" + try_help}},
      {{"--help=1"}, OptionsError{"unknown option '--help=1'" + try_help}},
      {{"--filterx", "35=D"}, OptionsError{"unknown option '--filterx'" + try_help}},
      // An argument refused before --help refuses the line.
      {{"--bogus", "--help"}, OptionsError{"unknown option '--bogus'" + try_help}},
      {{"--filter=order:", "--help"}, OptionsError{"--filter: Missing order ID after \"order:\""}},
      {{"a.log", "--filter"}, OptionsError{"option '--filter' needs a query" + try_help}},
      {{"--filter", "11=\"ORD 1", "a.log"}, OptionsError{"--filter: Missing closing quote after: ORD 1"}},
      {{"--filter", "Symbol=MSFT"}, OptionsError{"--filter: Tag is not a number: Symbol=MSFT"}},
      {{"a.log", "--dictionary"}, OptionsError{"option '--dictionary' needs 'standard' or a dictionary file" + try_help}},
      // --follow reads files that grow, and an order's life is known only at the log's end.
      {{"--follow"}, OptionsError{"--follow needs a FILE" + try_help}},
      {{"--follow", "a.log", "-"}, OptionsError{"--follow reads files, not standard input"}},
      {{"-", "--follow", "--filter", "order:ORD1"}, OptionsError{"--follow reads files, not standard input"}},
      {{"--follow", "--filter", "order:ORD1"}, OptionsError{"--follow needs a FILE" + try_help}},
      {{"--follow", "a.log", "--filter", "35=D order:ORD1"},
       OptionsError{"--follow cannot find an order's life: it is known only once the log ends"}},
      // The summary reads every message of the whole log; a gap is known only from the numbering.
      {{"--summary", "--filter", "35=D"},
       OptionsError{"--summary reads the whole log: it takes no --check, --filter or --follow" + try_help}},
      {{"--check", "--summary"},
       OptionsError{"--summary reads the whole log: it takes no --check, --filter or --follow" + try_help}},
      {{"--summary", "--follow", "a.log"},
       OptionsError{"--summary reads the whole log: it takes no --check, --filter or --follow" + try_help}},
      {{"--filter", "35=0 is:gap"},
       OptionsError{"--filter: is:gap needs the whole log's numbering first; --summary lists the gaps" + try_help}},
      {{"--separator"}, OptionsError{"option '--separator' needs 'auto' or the text between fields" + try_help}},
      {{"--separator="}, OptionsError{"option '--separator' needs 'auto' or the text between fields" + try_help}},
      {{"--csv", "--columns"}, OptionsError{"option '--columns' needs tags" + try_help}},
      {{"--csv", "--columns", "38 Price"},
       OptionsError{"--columns: '38 Price' is not a list of tag numbers" + try_help}},
      {{"--csv", "--columns", "038"}, OptionsError{"--columns: '038' is not a list of tag numbers" + try_help}},
      {{"--csv", "--columns", " , "}, OptionsError{"--columns: ' , ' is not a list of tag numbers" + try_help}},
      {{"--columns", "38"}, OptionsError{"--columns needs --csv" + try_help}},
      {{"--csv", "--json"}, OptionsError{"--csv takes no --json or --summary" + try_help}},
      {{"--summary", "--csv"}, OptionsError{"--csv takes no --json or --summary" + try_help}},
      {{"--rows", "--json"}, OptionsError{"--rows takes no --json, --csv or --summary" + try_help}},
      {{"--csv", "--rows"}, OptionsError{"--rows takes no --json, --csv or --summary" + try_help}},
      {{"--summary", "--rows"}, OptionsError{"--rows takes no --json, --csv or --summary" + try_help}},
  };
  expect_each(cases);
}

// The usage lines name every option the help explains (but --help and --version), and every
// option the parser accepts is explained.
TEST(DecodeOptions, HelpExplainsEveryOptionTheParserAccepts) {
  // ASSERT rather than EXPECT: without the final newline the help's shape is wrong and the checks
  // below would only add noise.
  const std::string help(help_text());
  ASSERT_TRUE(help.ends_with("\n"));
  // The usage lines are everything before "\nDecode FIX logs"; if that text is absent, find
  // returns npos and substr takes the whole help.
  const std::string usage = help.substr(0, help.find("\nDecode FIX logs"));
  // An explained option is one that begins a line indented by two spaces; the capture stops at the
  // first character that is not a lowercase letter or hyphen, so "\n  --filter=QUERY" yields
  // "--filter".
  const std::regex option_line(R"(\n  (--[a-z-]+))");
  std::vector<std::string> explained;
  for (auto line = std::sregex_iterator(help.begin(), help.end(), option_line); line != std::sregex_iterator(); ++line) {
    explained.push_back((*line)[1]);
  }
  // The list is in the help's own order, so moving, adding or dropping an explained option fails
  // this check until the list is updated.
  EXPECT_EQ(explained, (std::vector<std::string>{"--json", "--filter", "--check", "--follow", "--summary", "--lines",
                                                  "--separator", "--csv", "--rows", "--columns", "--dictionary",
                                                  "--about-dictionaries", "--help", "--version"}));
  for (const std::string& option : explained) {
    const std::string_view argument = option;
    // These three take the next argument as their value, so "x" is given as one; each other option
    // gets "a.log", which the parser reads as a file.
    const bool takes_value = option == "--filter" || option == "--dictionary" || option == "--separator";
    std::vector<std::string_view> arguments =
        takes_value ? std::vector<std::string_view>{argument, "x"} : std::vector<std::string_view>{argument, "a.log"};
    // --columns is refused without --csv and needs a tag list, so it is tried as "--csv --columns
    // 38".
    if (option == "--columns") arguments = {"--csv", argument, "38"};
    // --help and --version also parse as options, holding an ending action, so every explained
    // option must be accepted.
    EXPECT_TRUE(std::holds_alternative<DecodeOptions>(parse_options(arguments))) << option;
    if (option == "--help" || option == "--version") continue;
    // The option must stand between '[' or whitespace and ']', whitespace or the end of the usage
    // text, so "[--json]" matches while "--jsonx" would not; hyphens outside brackets are plain
    // characters to the regex.
    EXPECT_TRUE(std::regex_search(usage, std::regex("(\\[|\\s)" + option + "(\\]|\\s|$)"))) << option << " is not in:\n"
                                                                                            << usage;
  }
}

}  // namespace
}  // namespace tagwright::cli
