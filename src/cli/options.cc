/*
 * Turns the command line into a DecodeOptions or an OptionsError in one left-to-right pass, then
 * checks how the flags combine once every argument has been seen. Flags set booleans. Valued
 * options take their value from the next argument or from after '='. --help, --version and
 * --about-dictionaries return at once with fresh options that drop everything parsed before them.
 * Files keep their order, and "-" (standard input) is added only when none is given and only after
 * every check has passed.
 */
#include "cli/options.h"

#include <algorithm>
#include <utility>

namespace tagwright::cli {
namespace {

// The text help_text() returns. parse_options never reads it, so an option added to the parser has
// to be described here by hand.
constexpr std::string_view HELP =
    "Usage: tagwright-decode [--json] [--check] [--filter QUERY] [--dictionary standard|DICT]... [FILE...]\n"
    "   or: tagwright-decode [--json] [--check] [--filter QUERY] [--dictionary standard|DICT]... --follow FILE...\n"
    "   or: tagwright-decode --summary [--json] [--dictionary standard|DICT]... [FILE...]\n"
    "   or: tagwright-decode [--lines] [--separator auto|TEXT] [--csv [--columns TAGS]] [FILE...]\n"
    "   or: tagwright-decode --rows [--lines] [--follow] [FILE...]\n"
    "   or: tagwright-decode --about-dictionaries\n"
    "Decode FIX logs: read the FILEs in order (standard input when there are none, or\n"
    "for \"-\") as one log, and print every message with its tags named and its coded\n"
    "values explained, messages separated by an empty line. Messages are printed as\n"
    "they are read. Every control character of the log but tab is written as \\xNN\n"
    "(\\u{NN} for U+0080 to U+009F), so a log cannot drive the terminal. A log in which\n"
    "no \"8=FIX\" begins a message is printed as its text read as fields, with a note\n"
    "on standard error.\n"
    "\n"
    "Fields may be separated by SOH, \"|\", \"\\x01\" or \"^A\", or by any text --separator\n"
    "names. The options below combine with each other unless said otherwise.\n"
    "\n"
    "  --json     print one JSON object per message (JSON Lines) instead\n"
    "  --filter QUERY\n"
    "             print only the messages QUERY finds: terms separated by blanks, all\n"
    "             must hold (quotes keep a blank inside a term): TAG=VALUE (35=D),\n"
    "             a word found anywhere in the message (any case), order:ID (every\n"
    "             message of that order's life, through its cancels and replaces;\n"
    "             the log is read again until that life is known, standard input\n"
    "             kept in a temporary file for it, and printed in the last reading),\n"
    "             is:reject, is:possdup or is:admin (a kind of message)\n"
    "  --check    print only the messages that fail a check: a BodyLength (9) or\n"
    "             CheckSum (10) that is missing or does not match the message's bytes\n"
    "             (counted with SOH between fields), or, with --dictionary, a required\n"
    "             field the message lacks; as raw text each is followed by\n"
    "             lines starting \"  ! \" that say what is wrong. Exit status 1 when\n"
    "             any message failed\n"
    "  --follow   go on printing the messages appended to the last FILE, as tail -f\n"
    "             does; a truncated or replaced file is read again from its start\n"
    "  --summary  print what happened in the log's sessions instead of its messages:\n"
    "             each stream's MsgSeqNum gaps (lost, or not in this log), numbers too\n"
    "             low, resends and resets, every reject with the row of the message it\n"
    "             refers to, ack, fill and cancel latencies (rows count the log's\n"
    "             messages from 0); with --json as one JSON object\n"
    "  --lines    read the log as an engine writes it, a message a line after a prefix\n"
    "             holding its receive time and direction (\"20261215-09:00:00.446 IN \",\n"
    "             \"2026-12-15 09:00:00,446 [FIX.OUT] \"); shown in each message's first\n"
    "             line, as \"received\" and \"direction\" with --json, and used by --summary\n"
    "             for latencies and silences where every message involved has a dated\n"
    "             one. Lines that follow a message before its CheckSum and start with\n"
    "             TAG= belong to it; other lines are skipped and counted on standard error\n"
    "  --separator auto|TEXT\n"
    "             the text between fields, e.g. \"<SOH>\", \";\" or \"\\t\" (a tab); auto finds\n"
    "             it in the log. A separator not followed by TAG= is part of a value\n"
    "  --csv      print CSV (RFC 4180, a header row): row (from 0), time, sender,\n"
    "             target, message, client order ID and detail as the timeline shows them\n"
    "             (with --lines also received and direction), then the --columns; a cell\n"
    "             a spreadsheet would run as a formula starts with \"'\". No --json or\n"
    "             --summary\n"
    "  --rows     print one flat JSON object per message (JSON Lines) for a store\n"
    "             such as ClickHouse: row, file, session, the header, SendingTime as\n"
    "             text, milliseconds and nanoseconds since 1970, with --lines received,\n"
    "             received_ms and direction, the order's values, every field as arrays\n"
    "             tags and values, and raw (every TAG=VALUE followed by SOH); a missing\n"
    "             text is \"\", a missing number 0. No --json, --csv or --summary\n"
    "  --columns TAGS\n"
    "             with --csv, a column for each tag (\"38 44 39 150 58\"): its first value\n"
    "             in the message, empty when it has none\n"
    "  --dictionary standard|DICT\n"
    "             name tags and values by the standard dictionary of each message's FIX\n"
    "             version (4.0 to 5.0 SP2, FIXT.1.1), falling back to the built-in names;\n"
    "             a DICT (a QuickFIX XML file) is asked before the standard ones; repeat\n"
    "             the option for several DICTs, the first given asked first\n"
    "  --about-dictionaries\n"
    "             print where the standard dictionaries come from and exit\n"
    "  --help     print this help and exit\n"
    "  --version  print the version and exit\n"
    "\n"
    "Exit status: 0 on success, 2 when an option is unknown, a query malformed, a file\n"
    "cannot be read or a DICT cannot be loaded (nothing is printed then), 1 when the output\n"
    "cannot be written or memory runs out, or with --check when a message failed a check.\n";

// These names are matched against arguments, and their sizes locate the value after '=': for
// "--filter=35=D", FILTER.size() is 8, so substr(9) gives "35=D".
constexpr std::string_view FILTER = "--filter";
constexpr std::string_view DICTIONARY = "--dictionary";
constexpr std::string_view SEPARATOR = "--separator";
constexpr std::string_view COLUMNS = "--columns";

// The value of an option given as "--name VALUE" or "--name=VALUE", taking the next argument for
// the first; none when it is missing.
std::optional<std::string_view> option_value(std::span<const std::string_view> arguments, std::size_t& at,
                                             std::string_view name) {
  // Callers check is_option first, so arg is either exactly `name` or `name` followed by '='. For
  // "--separator=;", substr(12) gives ";", and "--separator=" gives an empty value that the caller
  // refuses.
  const std::string_view arg = arguments[at];
  if (arg != name) return arg.substr(name.size() + 1);
  // The bare option is the last argument, so there is nothing to take.
  if (at + 1 == arguments.size()) return std::nullopt;
  // Advancing the caller's index consumes the value, so the loop does not read it again as a file
  // or an option. The value is taken even when it starts with '-', so "--separator -" gives "-".
  return arguments[++at];
}

// Matches the exact name or the name followed by '='. "--columns=38" matches, but "--columnsx"
// does not and ends up refused as an unknown option.
bool is_option(std::string_view arg, std::string_view name) {
  return arg == name || (arg.starts_with(name) && arg.substr(name.size()).starts_with('='));
}

// The tags of --columns, separated by blanks or commas; none when one is not a tag number.
std::optional<std::vector<std::string>> column_tags(std::string_view text) {
  std::vector<std::string> tags;
  std::size_t at = 0;
  while (at < text.size()) {
    // When no delimiter remains, find_first_of returns npos and min clamps it to the end. Tracing
    // "38, 44": "38" ends at 2; then an empty piece sits between ',' and ' ' and is skipped; then
    // "44" ends at 6.
    const std::size_t end = std::min(text.find_first_of(" ,\t", at), text.size());
    const std::string_view tag = text.substr(at, end - at);
    if (!tag.empty()) {
      // A tag is one to nine digits with no leading zero, so "0", "038" and "1234567890" are all
      // refused.
      if (tag.size() > 9 || tag.find_first_not_of("0123456789") != std::string_view::npos || tag.front() == '0') {
        return std::nullopt;
      }
      tags.emplace_back(tag);
    }
    // end + 1 can pass the text's size after the last piece, which ends the loop.
    at = end + 1;
  }
  // A text of only delimiters, such as " , ", yields no tags and is refused the same way as a
  // non-number.
  if (tags.empty()) return std::nullopt;
  return tags;
}

// A refusal that points to --help.
OptionsError refused(std::string_view message) {
  // Adds a second line that points to --help. The errors about --filter queries and the two
  // standard-input/order refusals of --follow are built without it.
  return {std::string(message) + "\nTry 'tagwright-decode --help'."};
}

// Only the action is set, so flags and files parsed before it are dropped. The checks after the
// loop are never reached, which means "--summary --check --help" prints the help.
DecodeOptions ending_with(DecodeOptions::Action action) {
  DecodeOptions options;
  options.action = action;
  return options;
}

// What --follow cannot do, or nothing when the options suit it.
std::optional<OptionsError> follow_refusal(const DecodeOptions& options) {
  // The "-" check comes first, so "--follow -" is refused for standard input rather than for
  // lacking a FILE.
  for (const std::string& file : options.files) {
    if (file == "-") return OptionsError{"--follow reads files, not standard input"};
  }
  // This runs before parse_options adds the default "-", so an empty list here means the user
  // named no file at all.
  if (options.files.empty()) return refused("--follow needs a FILE");
  // Only the last --filter is looked at, because each --filter replaces the query before it.
  if (options.filter && options.filter->has_order_terms()) {
    return OptionsError{"--follow cannot find an order's life: it is known only once the log ends"};
  }
  return std::nullopt;
}

}  // namespace

// The view refers to a constexpr literal, so it stays valid for the whole run.
std::string_view help_text() { return HELP; }

std::variant<DecodeOptions, OptionsError> parse_options(std::span<const std::string_view> arguments) {
  DecodeOptions options;
  // Once "--" is seen, every later argument is a file, even "--json".
  bool options_done = false;
  for (std::size_t at = 0; at < arguments.size(); ++at) {
    const std::string_view arg = arguments[at];
    // A lone "-" and any argument not starting with '-' are files, kept in the order given.
    if (options_done || arg == "-" || !arg.starts_with("-")) {
      options.files.emplace_back(arg);
    } else if (arg == "--") {
      options_done = true;
    } else if (arg == "--json") {
      options.json = true;
    } else if (arg == "--check") {
      options.check = true;
    } else if (arg == "--follow") {
      options.follow = true;
    } else if (arg == "--summary") {
      options.summary = true;
    } else if (arg == FILTER || arg.starts_with("--filter=")) {
      // Only the bare form needs a following argument. "--filter=" passes an empty text to
      // parse_query.
      if (arg == FILTER && at + 1 == arguments.size()) return refused("option '--filter' needs a query");
      const std::string_view text = arg == FILTER ? arguments[++at] : arg.substr(FILTER.size() + 1);
      query::ParsedQuery parsed = query::parse_query(text);
      // A malformed query is reported with parse_query's own error text and no pointer to --help.
      if (!parsed.ok()) return OptionsError{"--filter: " + parsed.error};
      // A later --filter replaces an earlier one instead of adding its terms.
      options.filter = std::move(parsed.query);
    } else if (arg == DICTIONARY || arg.starts_with("--dictionary=")) {
      if (arg == DICTIONARY && at + 1 == arguments.size()) {
        return refused("option '--dictionary' needs 'standard' or a dictionary file");
      }
      // Dictionaries accumulate in the order given. "--dictionary=" adds an empty name here
      // without being refused.
      options.dictionaries.emplace_back(arg == DICTIONARY ? arguments[++at] : arg.substr(DICTIONARY.size() + 1));
    } else if (arg == "--lines") {
      options.lines = true;
    } else if (arg == "--csv") {
      options.csv = true;
    } else if (arg == "--rows") {
      options.rows = true;
    } else if (is_option(arg, SEPARATOR)) {
      const std::optional<std::string_view> text = option_value(arguments, at, SEPARATOR);
      // An empty value is refused in both forms: "--separator=" and a following empty argument.
      if (!text || text->empty()) return refused("option '--separator' needs 'auto' or the text between fields");
      // Only the exact two-character text backslash-t becomes a tab character. "auto" and every
      // other value, such as ";", are stored verbatim.
      options.separator = *text == "\\t" ? std::string("\t") : std::string(*text);
    } else if (is_option(arg, COLUMNS)) {
      const std::optional<std::string_view> text = option_value(arguments, at, COLUMNS);
      // option_value fails only when the bare --columns is the last argument. A later --columns
      // replaces an earlier one.
      if (!text) return refused("option '--columns' needs tags");
      std::optional<std::vector<std::string>> tags = column_tags(*text);
      if (!tags) return refused("--columns: '" + std::string(*text) + "' is not a list of tag numbers");
      options.columns = *std::move(tags);
    } else if (arg == "--about-dictionaries") {
      return ending_with(DecodeOptions::Action::print_about_dictionaries);
    } else if (arg == "--help") {
      return ending_with(DecodeOptions::Action::print_help);
    } else if (arg == "--version") {
      return ending_with(DecodeOptions::Action::print_version);
    } else {
      // Any other argument starting with '-', such as "-j" or "--jsn", refuses the whole line,
      // even when valid files follow it.
      return refused("unknown option '" + std::string(arg) + "'");
    }
  }
  // These checks run after every argument has been read, so the order of flags does not matter:
  // "--check --summary" and "--summary --check" are both refused.
  if (options.summary && (options.check || options.filter || options.follow)) {
    return refused("--summary reads the whole log: it takes no --check, --filter or --follow");
  }
  if (options.csv && (options.json || options.summary)) return refused("--csv takes no --json or --summary");
  // When both apply, the --csv refusal above is reported first: "--csv --json --rows" gets the
  // --csv message.
  if (options.rows && (options.json || options.csv || options.summary)) {
    return refused("--rows takes no --json, --csv or --summary");
  }
  // An empty list means --columns was never given, because column_tags never returns an empty
  // list.
  if (!options.columns.empty() && !options.csv) return refused("--columns needs --csv");
  // A query with is:gap is refused here, after parsing succeeded, so the whole line exits with
  // status 2.
  if (options.filter && options.filter->has_kind_term(query::MessageKind::gap)) {
    return refused("--filter: is:gap needs the whole log's numbering first; --summary lists the gaps");
  }
  // The --follow checks come before the default "-" below, so following standard input is refused
  // instead of being chosen silently.
  if (options.follow) {
    if (std::optional<OptionsError> refusal = follow_refusal(options)) return *std::move(refusal);
  }
  // Standard input becomes the only file only when no file was named, and only once every check
  // has passed.
  if (options.files.empty()) options.files.emplace_back("-");
  return options;
}

}  // namespace tagwright::cli
