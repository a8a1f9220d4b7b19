#include "cli/options.h"

#include <utility>

namespace tagwright::cli {
namespace {

constexpr std::string_view HELP =
    "Usage: tagwright-decode [--json] [--check] [--filter QUERY] [--dictionary standard|DICT]... [FILE...]\n"
    "   or: tagwright-decode [--json] [--check] [--filter QUERY] [--dictionary standard|DICT]... --follow FILE...\n"
    "   or: tagwright-decode --summary [--json] [--dictionary standard|DICT]... [FILE...]\n"
    "   or: tagwright-decode --about-dictionaries\n"
    "Decode FIX logs: read the FILEs in order (standard input when there are none, or\n"
    "for \"-\") as one log, and print every message with its tags named and its coded\n"
    "values explained, messages separated by an empty line. Messages are printed as\n"
    "they are read. Every control character of the log but tab is written as \\xNN\n"
    "(\\u{NN} for U+0080 to U+009F), so a log cannot drive the terminal. A log in which\n"
    "no \"8=FIX\" begins a message is printed as its text read as fields, with a note\n"
    "on standard error.\n"
    "\n"
    "Fields may be separated by SOH, \"|\", \"\\x01\" or \"^A\".\n"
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

constexpr std::string_view FILTER = "--filter";
constexpr std::string_view DICTIONARY = "--dictionary";

// A refusal that points to --help.
OptionsError refused(std::string_view message) {
  return {std::string(message) + "\nTry 'tagwright-decode --help'."};
}

DecodeOptions ending_with(DecodeOptions::Action action) {
  DecodeOptions options;
  options.action = action;
  return options;
}

// What --follow cannot do, or nothing when the options suit it.
std::optional<OptionsError> follow_refusal(const DecodeOptions& options) {
  for (const std::string& file : options.files) {
    if (file == "-") return OptionsError{"--follow reads files, not standard input"};
  }
  if (options.files.empty()) return refused("--follow needs a FILE");
  if (options.filter && options.filter->has_order_terms()) {
    return OptionsError{"--follow cannot find an order's life: it is known only once the log ends"};
  }
  return std::nullopt;
}

}  // namespace

std::string_view help_text() { return HELP; }

std::variant<DecodeOptions, OptionsError> parse_options(std::span<const std::string_view> arguments) {
  DecodeOptions options;
  bool options_done = false;
  for (std::size_t at = 0; at < arguments.size(); ++at) {
    const std::string_view arg = arguments[at];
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
      if (arg == FILTER && at + 1 == arguments.size()) return refused("option '--filter' needs a query");
      const std::string_view text = arg == FILTER ? arguments[++at] : arg.substr(FILTER.size() + 1);
      query::ParsedQuery parsed = query::parse_query(text);
      if (!parsed.ok()) return OptionsError{"--filter: " + parsed.error};
      options.filter = std::move(parsed.query);
    } else if (arg == DICTIONARY || arg.starts_with("--dictionary=")) {
      if (arg == DICTIONARY && at + 1 == arguments.size()) {
        return refused("option '--dictionary' needs 'standard' or a dictionary file");
      }
      options.dictionaries.emplace_back(arg == DICTIONARY ? arguments[++at] : arg.substr(DICTIONARY.size() + 1));
    } else if (arg == "--about-dictionaries") {
      return ending_with(DecodeOptions::Action::print_about_dictionaries);
    } else if (arg == "--help") {
      return ending_with(DecodeOptions::Action::print_help);
    } else if (arg == "--version") {
      return ending_with(DecodeOptions::Action::print_version);
    } else {
      return refused("unknown option '" + std::string(arg) + "'");
    }
  }
  if (options.summary && (options.check || options.filter || options.follow)) {
    return refused("--summary reads the whole log: it takes no --check, --filter or --follow");
  }
  if (options.filter && options.filter->has_kind_term(query::MessageKind::gap)) {
    return refused("--filter: is:gap needs the whole log's numbering first; --summary lists the gaps");
  }
  if (options.follow) {
    if (std::optional<OptionsError> refusal = follow_refusal(options)) return *std::move(refusal);
  }
  if (options.files.empty()) options.files.emplace_back("-");
  return options;
}

}  // namespace tagwright::cli
