#include "cli/decode_command.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <chrono>
#include <cstdlib>
#include <cstring>
#include <new>
#include <optional>
#include <span>
#include <set>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

#include "cli/check_report.h"
#include "format/json_line.h"
#include "format/raw_text.h"
#include "checks/message_checks.h"
#include "checks/message_dictionaries.h"
#include "logstore/log_files.h"
#include "logstore/message_entry.h"
#include "logstore/open_end.h"
#include "logstore/piece_scanner.h"
#include "dictionary/choose_vocabulary.h"
#include "dictionary/standard_dictionary.h"
#include "parser/message_parser.h"
#include "logstore/message_rows.h"
#include "query/search.h"
#include "version.h"

namespace tagwright::cli {
namespace {

constexpr std::string_view PROGRAM = "tagwright-decode";

constexpr std::string_view HELP =
    "Usage: tagwright-decode [--json] [--check] [--filter QUERY] [--dictionary standard|DICT]... [FILE...]\n"
    "   or: tagwright-decode [--json] [--check] [--filter QUERY] [--dictionary standard|DICT]... --follow FILE...\n"
    "   or: tagwright-decode --about-dictionaries\n"
    "Decode FIX logs: read the FILEs in order (standard input when there are none, or\n"
    "for \"-\") as one log, and print every message with its tags named and its coded\n"
    "values explained, messages separated by an empty line. Messages are printed as\n"
    "they are read.\n"
    "\n"
    "Fields may be separated by SOH, \"|\", \"\\x01\" or \"^A\".\n"
    "\n"
    "  --json     print one JSON object per message (JSON Lines) instead\n"
    "  --filter QUERY\n"
    "             print only the messages QUERY finds: terms separated by blanks, all\n"
    "             must hold (quotes keep a blank inside a term): TAG=VALUE (35=D),\n"
    "             a word found anywhere in the message (any case), order:ID (every\n"
    "             message of that order's life, through its cancels and replaces;\n"
    "             the whole log is read before the first of them is printed)\n"
    "  --check    print only the messages that fail a check: a BodyLength (9) or\n"
    "             CheckSum (10) that is missing or does not match the message's bytes\n"
    "             (counted with SOH between fields), or, with --dictionary, a required\n"
    "             field the message lacks; as raw text each is followed by\n"
    "             lines starting \"  ! \" that say what is wrong. Exit status 1 when\n"
    "             any message failed\n"
    "  --follow   go on printing the messages appended to the last FILE, as tail -f\n"
    "             does; a truncated or replaced file is read again from its start\n"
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

// Output goes out once it is this large, and after every block read.
constexpr std::size_t FLUSH_SIZE = 1 << 20;
// Bytes read at a time.
constexpr std::size_t READ_BLOCK = 1 << 16;
// How often a followed file is looked at, and how long it must be still before a last message
// without a delimiter after its CheckSum is printed.
constexpr auto FOLLOW_POLL = std::chrono::milliseconds(200);
constexpr auto STILL_TIME = std::chrono::seconds(1);

bool write_all(int fd, std::string_view data) {
  while (!data.empty()) {
    ssize_t n = ::write(fd, data.data(), data.size());
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    data.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

void report(std::string_view message) {
  std::string line;
  line.append(PROGRAM).append(": ").append(message).push_back('\n');
  write_all(STDERR_FILENO, line);
}

// The output could not be written: ends the run with status 1.
struct WriteFailed {
  int error;
};

// What --check asks: whether to print only the messages that fail a check, and the vocabulary
// whose richer dictionaries add the required fields to the checks (none: BodyLength and CheckSum
// only).
struct CheckOptions {
  bool failed_only = false;
  const dictionary::Vocabulary* vocabulary = nullptr;
};

// Writes the messages, raw text or JSON Lines, as they come; with a filter only those it finds,
// with --check only those that fail a check. A filter with order: terms needs the whole log to
// tie orders together, so the messages are held until the log ends.
class Printer {
 public:
  Printer(bool json, const query::Query* filter, CheckOptions check = {})
      : json_(json), filter_(filter), check_(check) {
    // Built once: its word tables serve every message of the stream.
    if (filter_ != nullptr && !filter_->has_order_terms()) matcher_.emplace(*filter_, 0);
  }

  void print(const parser::FixMessage& message) {
    if (filter_ == nullptr) {
      write(message);
    } else if (filter_->has_order_terms()) {
      held_.push_back(message);
    } else if (matcher_->holds(message)) {
      write(message);
    }
  }

  // Puts everything out, raw text with the newline that ends its last message, for a pause in
  // which no message may come (following a file). A message that does come then only needs one
  // more newline to be set off by an empty line.
  void pause() {
    end_with_newline();
    flush();
  }

  void finish() {
    if (filter_ != nullptr && filter_->has_order_terms()) {
      const logstore::MessageRows held(std::exchange(held_, {}));
      for (std::size_t i : query::find_matches(*filter_, held)) write(*held.message(i));
    }
    pause();
  }

  void flush() {
    if (!out_.empty() && !write_all(STDOUT_FILENO, out_)) throw WriteFailed{errno};
    out_.clear();
  }

  // With --check: whether a message printed failed a check.
  bool any_failed() const { return printed_ != 0 && check_.failed_only; }

 private:
  // With --check, the faults of a message (none: it is not printed).
  std::vector<std::string> faults(const parser::FixMessage& message) const {
    std::vector<const dictionary::FixDictionary*> dictionaries;
    if (check_.vocabulary != nullptr && check_.vocabulary->mode() != dictionary::DictionaryMode::built_in) {
      dictionaries = checks::message_dictionaries(*check_.vocabulary, message);
    }
    const checks::MessageChecks checks = checks::check_message(message, dictionaries);
    return checks.failed() ? check_faults(message, checks, dictionaries) : std::vector<std::string>();
  }

  void write(const parser::FixMessage& message) {
    std::vector<std::string> faults_found;
    if (check_.failed_only) {
      faults_found = faults(message);
      if (faults_found.empty()) return;
    }
    if (json_) {
      format::append_json_line(out_, message, FLUSH_SIZE, [this](std::string&) { flush(); });
    } else {
      if (printed_ != 0) out_.append(newline_ended_ ? "\n" : "\n\n");
      newline_ended_ = false;
      format::append_raw_text(out_, message);
      for (const std::string& fault : faults_found) out_.append("\n  ! ").append(fault);
    }
    ++printed_;
    if (out_.size() >= FLUSH_SIZE) flush();
  }

  void end_with_newline() {
    if (json_ || printed_ == 0 || newline_ended_) return;
    out_.push_back('\n');
    newline_ended_ = true;
  }

  bool json_;
  const query::Query* filter_;
  CheckOptions check_;
  std::optional<query::Search> matcher_;  // a filter without order: terms
  std::vector<parser::FixMessage> held_;
  std::string out_;
  std::uint64_t printed_ = 0;
  bool newline_ended_ = false;  // raw text: the last message's closing newline is out
};

// Cuts the log into messages as parse_messages does (the file index's own scanner) and prints
// each as soon as it is complete.
class Decoder {
 public:
  Decoder(Printer& printer, const dictionary::Vocabulary& vocabulary) : printer_(printer), vocabulary_(vocabulary) {
    restart();
  }

  void restart() {
    parser_ = parser::MessageParser(vocabulary_);
    scanner_ = std::make_unique<logstore::PieceScanner>(0, false,
                                                        [this](const logstore::Piece& piece) { on_piece(piece); });
    whole_.clear();
    keep_whole_ = true;
    tail_printed_.clear();
  }

  void add(std::string_view bytes) {
    // Until a message shows, the log may turn out to be only "8=FIX" and whitespace, which is
    // one message of the whole text.
    if (keep_whole_) whole_.append(bytes);
    scanner_->append(bytes);
    scanner_->scan();
  }

  // The log ends here.
  void finish() {
    scanner_->finish();
    if (printed_here_ == 0 && scanner_->cuts() > 0) printer_.print(parser_.parse(whole_));
  }

  // The log may go on: prints what it would end with if complete (a delimiter after its
  // CheckSum) or when `still`, unless printed already.
  void print_tail(bool still) {
    struct Last {
      std::uint64_t start;
      logstore::Entry entry;
      std::string chunk;
    };
    std::vector<Last> last;
    scanner_->finish_copy([&](const logstore::Piece& piece) {
      if (std::optional<logstore::Entry> entry = logstore::describe_piece(piece)) {
        last.push_back({piece.start, *entry, *logstore::piece_chunk(piece)});
      }
    });
    if (!last.empty() && !logstore::last_message_complete(last.back().entry, still)) last.pop_back();
    for (const Last& message : last) {
      if (tail_printed_.insert(message.start).second) print(parser_.parse(message.chunk));
    }
  }

 private:
  void on_piece(const logstore::Piece& piece) {
    if (tail_printed_.erase(piece.start) != 0) return;  // printed while it was the last
    if (std::optional<std::string> chunk = logstore::piece_chunk(piece)) print(parser_.parse(*chunk));
  }

  void print(const parser::FixMessage& message) {
    printer_.print(message);
    ++printed_here_;
    if (keep_whole_) {
      keep_whole_ = false;
      std::string().swap(whole_);
    }
  }

  Printer& printer_;
  const dictionary::Vocabulary& vocabulary_;
  parser::MessageParser parser_;
  std::unique_ptr<logstore::PieceScanner> scanner_;
  std::string whole_;
  bool keep_whole_ = true;
  std::uint64_t printed_here_ = 0;
  std::set<std::uint64_t> tail_printed_;  // where the pieces printed while last begin
};

struct Input {
  std::string name;  // as given; "-" for standard input
  int fd = -1;
};

// Opens every input before anything is printed. On failure reports each file that cannot be
// read, with the reason, and returns false.
bool open_inputs(const std::vector<std::string_view>& names, std::vector<Input>& inputs) {
  bool all = true;
  for (std::string_view name : names) {
    Input input{std::string(name), STDIN_FILENO};
    if (name != "-") input.fd = ::open(input.name.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat info {};
    int error = errno;
    if (input.fd >= 0 && ::fstat(input.fd, &info) == 0 && S_ISDIR(info.st_mode)) error = EISDIR;
    if (input.fd < 0 || error == EISDIR) {
      if (input.fd > STDIN_FILENO) ::close(input.fd);
      report((name == "-" ? std::string("standard input") : input.name) + ": " + std::strerror(error));
      all = false;
      continue;
    }
    inputs.push_back(input);
  }
  if (!all) {
    for (const Input& input : inputs) {
      if (input.fd > STDIN_FILENO) ::close(input.fd);
    }
  }
  return all;
}

// Reads the inputs to their ends through the decoder; false (reported) when reading fails.
bool read_inputs(const std::vector<Input>& inputs, Decoder& decoder, Printer& printer) {
  std::string block(READ_BLOCK, '\0');
  for (const Input& input : inputs) {
    while (true) {
      ssize_t n = ::read(input.fd, block.data(), block.size());
      if (n == 0) break;
      if (n < 0) {
        if (errno == EINTR) continue;
        report((input.name == "-" ? std::string("standard input") : input.name) + ": " + std::strerror(errno));
        return false;
      }
      decoder.add(std::string_view(block).substr(0, static_cast<std::size_t>(n)));
      printer.flush();
    }
  }
  return true;
}

// --follow: reads the files as one log, then what is appended to the last one, forever.
[[noreturn]] void follow(const std::vector<std::string>& names, Decoder& decoder, Printer& printer) {
  logstore::LogFiles files;
  if (auto error = logstore::LogFiles::open(names, files)) {
    report(error->file + ": " + error->reason);
    std::exit(2);
  }
  using Clock = std::chrono::steady_clock;
  std::uint64_t read_to = 0;
  auto last_change = Clock::now() - STILL_TIME;  // a file at rest shows its last message at once
  while (true) {
    std::string bytes;
    while (files.read(read_to, READ_BLOCK, bytes) != 0) {
      read_to += bytes.size();
      decoder.add(bytes);
      bytes.clear();
      printer.flush();
    }
    decoder.print_tail(Clock::now() - last_change >= STILL_TIME);
    printer.pause();
    std::this_thread::sleep_for(FOLLOW_POLL);
    switch (files.detect_change()) {
      case logstore::LogFiles::Change::none: break;
      case logstore::LogFiles::Change::grown: last_change = Clock::now(); break;
      case logstore::LogFiles::Change::restarted:
        report(names.back() + ": truncated or replaced; reading it again from its start");
        decoder.restart();
        read_to = 0;
        last_change = Clock::now();
        break;
    }
  }
}

int decode(std::span<const std::string_view> arguments) {
  bool json = false;
  CheckOptions check;
  bool follow_files = false;
  bool options_done = false;
  std::optional<query::Query> filter;
  std::vector<std::string_view> files;
  std::vector<std::string> dictionaries;
  for (std::size_t at = 0; at < arguments.size(); ++at) {
    const std::string_view arg = arguments[at];
    if (options_done || arg == "-" || !arg.starts_with("-")) {
      files.push_back(arg);
    } else if (arg == "--") {
      options_done = true;
    } else if (arg == "--json") {
      json = true;
    } else if (arg == "--check") {
      check.failed_only = true;
    } else if (arg == "--follow") {
      follow_files = true;
    } else if (arg == "--filter" || arg.starts_with("--filter=")) {
      if (arg == "--filter" && at + 1 == arguments.size()) {
        report("option '--filter' needs a query\nTry 'tagwright-decode --help'.");
        return 2;
      }
      const std::string_view text = arg == "--filter" ? arguments[++at] : arg.substr(std::string_view("--filter=").size());
      query::ParsedQuery parsed = query::parse_query(text);
      if (!parsed.ok()) {
        report("--filter: " + parsed.error);
        return 2;
      }
      filter = std::move(parsed.query);
    } else if (arg == "--dictionary" || arg.starts_with("--dictionary=")) {
      if (arg == "--dictionary" && at + 1 == arguments.size()) {
        report("option '--dictionary' needs 'standard' or a dictionary file\nTry 'tagwright-decode --help'.");
        return 2;
      }
      dictionaries.emplace_back(arg == "--dictionary" ? arguments[++at]
                                                      : arg.substr(std::string_view("--dictionary=").size()));
    } else if (arg == "--about-dictionaries") {
      return write_all(STDOUT_FILENO, std::string(dictionary::STANDARD_DATA_ABOUT) + "\n") ? 0 : 1;
    } else if (arg == "--help") {
      return write_all(STDOUT_FILENO, HELP) ? 0 : 1;
    } else if (arg == "--version") {
      std::string line = std::string(PROGRAM) + " " + std::string(version()) + "\n";
      return write_all(STDOUT_FILENO, line) ? 0 : 1;
    } else {
      report("unknown option '" + std::string(arg) + "'\nTry 'tagwright-decode --help'.");
      return 2;
    }
  }
  if (follow_files) {
    for (std::string_view file : files) {
      if (file == "-") {
        report("--follow reads files, not standard input");
        return 2;
      }
    }
    if (files.empty()) {
      report("--follow needs a FILE\nTry 'tagwright-decode --help'.");
      return 2;
    }
    if (filter && filter->has_order_terms()) {
      report("--follow cannot find an order's life: it is known only once the log ends");
      return 2;
    }
  }
  if (files.empty()) files.push_back("-");

  auto chosen = dictionary::choose_vocabulary(dictionaries);
  if (auto* error = std::get_if<dictionary::LoadError>(&chosen)) {
    report(dictionary::to_string(*error));
    return 2;
  }
  const dictionary::Vocabulary& vocabulary = *std::get<const dictionary::Vocabulary*>(chosen);

  // The files form one log, so a message may run across two of them: open them all before
  // printing anything, and print nothing unless every one can be read.
  std::vector<Input> inputs;
  if (!open_inputs(files, inputs)) return 2;

  check.vocabulary = &vocabulary;
  Printer printer(json, filter ? &*filter : nullptr, check);
  Decoder decoder(printer, vocabulary);
  if (follow_files) {
    for (const Input& input : inputs) ::close(input.fd);
    follow(std::vector<std::string>(files.begin(), files.end()), decoder, printer);
  }
  const bool read = read_inputs(inputs, decoder, printer);
  for (const Input& input : inputs) {
    if (input.fd > STDIN_FILENO) ::close(input.fd);
  }
  if (!read) return 2;
  decoder.finish();
  printer.finish();
  return printer.any_failed() ? 1 : 0;
}

}  // namespace

int run_decode(std::span<const std::string_view> arguments) {
  try {
    return decode(arguments);
  } catch (const WriteFailed& failed) {
    report(std::string("cannot write the output: ") + std::strerror(failed.error));
    return 1;
  } catch (const std::bad_alloc&) {
    report("out of memory");
    return 1;
  } catch (const std::length_error&) {
    report("out of memory");
    return 1;
  }
}

}  // namespace tagwright::cli
