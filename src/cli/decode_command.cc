#include "cli/decode_command.h"

#include <fcntl.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <new>
#include <optional>
#include <span>
#include <set>
#include <stdexcept>
#include <string>
#include <variant>
#include <vector>

#include "cli/begin_only_text.h"
#include "cli/check_report.h"
#include "components/timeline/csv_table.h"
#include "cli/follow_loop.h"
#include "logstore/line_rows.h"
#include "cli/options.h"
#include "cli/order_filter.h"
#include "cli/rereadable_input.h"
#include "log_lines/separator_stream.h"
#include "format/json_line.h"
#include "format/store_row.h"
#include "format/summary_json.h"
#include "format/skipped_lines.h"
#include "format/summary_text.h"
#include "format/terminal_text.h"
#include "format/thousands.h"
#include "log_lines/line_messages.h"
#include "log_lines/line_prefix.h"
#include "checks/message_checks.h"
#include "checks/message_dictionaries.h"
#include "logstore/log_index.h"
#include "logstore/message_entry.h"
#include "logstore/open_end.h"
#include "logstore/piece_scanner.h"
#include "dictionary/choose_vocabulary.h"
#include "dictionary/standard_dictionary.h"
#include "parser/log_cuts.h"
#include "parser/message_parser.h"
#include "parser/whitespace.h"
#include "query/search.h"
#include "session/session_analyzer.h"
#include "version.h"

namespace tagwright::cli {
namespace {

using components::timeline::CsvTable;
using components::timeline::direction_name;

constexpr std::string_view PROGRAM = "tagwright-decode";

// Output goes out once it is this large, and after every block read.
constexpr std::size_t FLUSH_SIZE = 1 << 20;
// Bytes read at a time.
constexpr std::size_t READ_BLOCK = 1 << 16;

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

// Writes the messages, raw text, JSON Lines or CSV rows, as they come, with what their line
// prefix says when the log is read by lines; with a filter only those it finds, with --check only
// those that fail a check. A filter with order: terms needs the whole log to
// tie orders together: the log is read again until they are known (see order_filter.h). With
// --summary the messages are read by the session rules instead, and their summary is written at
// the end.
class Printer {
 public:
  Printer(bool json, const query::Query* filter, CheckOptions check = {}, bool summary = false,
          CsvTable* csv = nullptr, bool rows = false)
      : json_(json), rows_(rows), filter_(filter), check_(check), csv_(csv) {
    if (summary) sessions_.emplace();
    if (csv_ != nullptr) csv_->append_header(out_);
    // Built once: its word tables serve every message of the stream.
    // Words are found in the labels and descriptions of the vocabulary the messages are named by.
    const dictionary::Vocabulary& vocabulary =
        check_.vocabulary != nullptr ? *check_.vocabulary : dictionary::built_in_vocabulary();
    if (filter_ != nullptr && !filter_->has_order_terms()) matcher_.emplace(*filter_, 0, vocabulary);
    if (filter_ != nullptr && filter_->has_order_terms()) order_filter_.emplace(*filter_, vocabulary);
  }

  // `prefix`: the message's line prefix, when the log is read by lines.
  void print(const parser::FixMessage& message, const log_lines::LinePrefix* prefix = nullptr) {
    const session::Row row = rows_read_++;
    if (sessions_) {
      // A time of day without a date cannot be set against another day's.
      sessions_->add(row, message, prefix != nullptr ? log_lines::dated_received_ns(*prefix) : std::nullopt);
    } else if (filter_ == nullptr) {
      write(message, prefix, row);
    } else if (order_filter_) {
      if (order_filter_->take(message)) write(message, prefix, row);
    } else if (matcher_->holds(message)) {
      write(message, prefix, row);
    }
  }

  // Whether the filter turns down, on its text alone, the message whose chunk (fields separated by
  // "|") is `chunk`: then it need not be parsed, and pass_over() counts it.
  bool turns_down(std::string_view chunk) const { return !sessions_ && matcher_ && !matcher_->may_hold(chunk); }
  void pass_over() { ++rows_read_; }

  // Puts everything out, raw text with the newline that ends its last message, for a pause in
  // which no message may come (following a file). A message that does come then only needs one
  // more newline to be set off by an empty line.
  void pause() {
    end_with_newline();
    flush();
  }

  void finish() {
    if (sessions_) {
      const session::SessionSummary summary = sessions_->finish();
      out_ = json_ ? format::summary_json(summary) + "\n" : format::summary_text(summary);
    }
    pause();
  }

  // Whether the log is read more than once (see OrderFilter).
  bool reads_again() const { return order_filter_.has_value(); }
  // The log has been read to its end: whether to read it again from its start.
  bool another_pass() {
    if (!order_filter_ || !order_filter_->next_pass()) return false;
    rows_read_ = 0;
    return true;
  }

  void flush() {
    if (!out_.empty() && !write_all(STDOUT_FILENO, out_)) throw WriteFailed{errno};
    out_.clear();
  }

  // The input being read, as named: what --rows says a message's file is.
  void set_file(std::string_view name) { file_ = name; }
  // Whether each message's file is written (--rows).
  bool names_files() const { return rows_; }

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

  void write(const parser::FixMessage& message, const log_lines::LinePrefix* prefix, session::Row row) {
    std::vector<std::string> faults_found;
    if (check_.failed_only) {
      faults_found = faults(message);
      if (faults_found.empty()) return;
    }
    if (csv_ != nullptr) {
      csv_->append_row(out_, row, message, prefix);
    } else if (rows_) {
      format::StoreRowPlace place{row, file_, {}, std::nullopt, {}};
      if (prefix != nullptr) {
        place.received = prefix->received;
        if (prefix->has_date) place.received_ns = prefix->received_ns;
        place.direction = direction_name(prefix->direction);
      }
      format::append_store_row(out_, message, place, FLUSH_SIZE, [this](std::string&) { flush(); });
    } else if (json_) {
      format::append_json_line(out_, message, FLUSH_SIZE, [this](std::string&) { flush(); });
      if (prefix != nullptr) append_json_prefix(*prefix);
    } else {
      if (printed_ != 0) out_.append(newline_ended_ ? "\n" : "\n\n");
      newline_ended_ = false;
      write_terminal_raw_text(message, prefix);
      for (const std::string& fault : faults_found) {
        out_.append("\n  ! ");
        format::append_terminal_text(out_, fault);
      }
    }
    ++printed_;
    if (out_.size() >= FLUSH_SIZE) flush();
  }

  // The line's receive time and direction as members of the JSON line just written.
  void append_json_prefix(const log_lines::LinePrefix& prefix) {
    out_.resize(out_.size() - 2);  // its "}\n"
    out_.append(",\"received\":");
    format::append_json_string(out_, prefix.received);
    if (prefix.direction != log_lines::Direction::none) {
      out_.append(",\"direction\":");
      format::append_json_string(out_, direction_name(prefix.direction));
    }
    out_.append("}\n");
  }

  // The message as raw text for a terminal (nothing from the log may reach it as a control
  // character), its first line followed by what the line prefix says: "NewOrderSingle:  received
  // 20261215-09:00:00.446, in".
  void write_terminal_raw_text(const parser::FixMessage& message, const log_lines::LinePrefix* prefix) {
    std::string note;
    if (prefix != nullptr) {
      const std::string_view direction = direction_name(prefix->direction);
      if (!prefix->received.empty()) {
        note.append("  received ");
        format::append_terminal_text(note, prefix->received);
        if (!direction.empty()) note.append(",");
      }
      if (!direction.empty()) note.append(prefix->received.empty() ? "  " : " ").append(direction);
    }
    const std::size_t start = out_.size();
    bool noted = note.empty();
    // The note goes in once the first line is whole; nothing of the message goes out before.
    const auto place_note = [&](std::string& to) {
      if (noted) return true;
      const std::size_t line_end = to.find('\n', start);
      if (line_end == std::string::npos) return false;
      to.insert(line_end, note);
      noted = true;
      return true;
    };
    format::append_terminal_raw_text(out_, message, FLUSH_SIZE, [&](std::string& to) {
      if (place_note(to)) flush();
    });
    if (!place_note(out_)) out_.append(note);
  }

  void end_with_newline() {
    if (json_ || rows_ || csv_ != nullptr || printed_ == 0 || newline_ended_) return;
    out_.push_back('\n');
    newline_ended_ = true;
  }

  bool json_;
  bool rows_;  // --rows
  std::string file_;
  const query::Query* filter_;
  CheckOptions check_;
  CsvTable* csv_;  // --csv
  std::optional<query::Search> matcher_;  // a filter without order: terms
  std::optional<OrderFilter> order_filter_;  // a filter with order: terms
  std::optional<session::SessionAnalyzer> sessions_;  // --summary
  session::Row rows_read_ = 0;
  std::string out_;
  std::uint64_t printed_ = 0;
  bool newline_ended_ = false;  // raw text: the last message's closing newline is out
};

// How the log is read: its separator (--separator; "auto" to find it) and whether by lines.
struct LogShape {
  std::optional<std::string> separator;
  bool lines = false;
};

// Cuts the log into messages as parse_messages does (the file index's own scanner), or by lines
// (see LineMessages), and prints each as soon as it is complete. A log with a separator of its
// own is first given SOH between fields.
class Decoder {
 public:
  Decoder(Printer& printer, const dictionary::Vocabulary& vocabulary, LogShape shape = {})
      : printer_(printer), vocabulary_(vocabulary), shape_(std::move(shape)) {
    restart();
  }

  void restart() {
    if (lines_) other_lines_before_ += lines_->other_lines();
    separator_.reset();
    if (shape_.separator) {
      separator_.emplace(*shape_.separator == "auto" ? std::nullopt : shape_.separator);
    }
    lines_.reset();
    if (shape_.lines) {
      lines_.emplace([this](std::string_view text, std::string_view prefix) { on_line_message(text, prefix); });
    }
    parser_ = parser::MessageParser(vocabulary_);
    scanner_ = std::make_unique<logstore::PieceScanner>(0, false,
                                                        [this](const logstore::Piece& piece) { on_piece(piece); });
    whole_ = BeginOnlyText();
    tail_printed_.clear();
    printed_here_ = 0;
    long_piece_.reset();
    pending_.clear();
  }

  void add(std::string_view bytes) {
    if (!separator_) return take(bytes);
    converted_.clear();
    separator_->add(bytes, converted_);
    take(converted_);
  }

  // The log ends here (restart() to read another).
  void finish() {
    if (separator_) {
      converted_.clear();
      separator_->finish(converted_);
      take(converted_);
      std::string().swap(converted_);
    }
    if (lines_) {
      lines_->finish();
      return;
    }
    scanner_->finish();
    cuts_ = scanner_->cuts();
    take_long_piece();
    scanner_.reset();  // its bytes, before a long last message is parsed
    print_pending();
    if (printed_here_ == 0 && cuts_ > 0) printer_.print(parser_.parse(whole_.text()));
  }

  // The lines skipped by a log read by lines, since the first reading began.
  std::uint64_t other_lines() const { return other_lines_before_ + (lines_ ? lines_->other_lines() : 0); }

  // After finish(): whether the log held text but no "8=FIX" that began a message: what was
  // printed is only that text read as fields.
  bool found_no_message_start() const { return !lines_ && cuts_ == 0 && printed_here_ != 0; }

  // The log may go on: prints the messages it would end with that are whole already (closed by
  // the next "8=FIX", or a delimiter after the CheckSum), unless printed already. Never the last
  // one only because the log is still: its writer may be pausing in the middle of it.
  void print_whole_tail() {
    if (separator_) {
      converted_.clear();
      separator_->pause(converted_);
      take(converted_);
    }
    // Read by lines, a message is printed once its CheckSum or the next line has come.
    if (lines_) return;
    struct Last {
      std::uint64_t start;
      logstore::MessageSpan entry;
      std::string chunk;
    };
    std::vector<Last> last;
    scanner_->finish_copy([&](const logstore::Piece& piece) {
      if (std::optional<logstore::MessageSpan> entry = logstore::describe_piece(piece)) {
        last.push_back({piece.start, *entry, *logstore::piece_chunk(piece)});
      }
    });
    if (!last.empty() && !logstore::last_message_complete(last.back().entry, false)) last.pop_back();
    for (const Last& message : last) {
      if (tail_printed_.insert(message.start).second && !took_unparsed(message.chunk)) print(parser_.parse(message.chunk));
    }
  }

 private:
  // Bytes of the log as it is written with SOH.
  void take(std::string_view bytes) {
    if (lines_) {
      lines_->add(bytes);
      return;
    }
    whole_.add(bytes);
    scanner_->append(bytes);
    scanner_->scan();
    take_long_piece();
    if (long_piece_ || !pending_.empty()) {
      scanner_->shrink();
      print_pending();
    }
  }

  void on_line_message(std::string_view text, std::string_view prefix) {
    const log_lines::LinePrefix line_prefix = log_lines::read_line_prefix(prefix);
    logstore::line_chunk_into(text, line_chunk_);
    if (!passes_over(line_chunk_)) printer_.print(parser_.parse(line_chunk_), &line_prefix);
    ++printed_here_;
  }

  void on_piece(const logstore::Piece& piece) {
    if (tail_printed_.erase(piece.start) != 0) return;  // printed while it was the last
    // A long message is taken over from the scanner's bytes once it has handed them over (see
    // take_long_piece), never copied; those after it wait for it.
    if (piece.bytes.size() >= LONG_MESSAGE && !long_piece_ && pending_.empty() && scanner_->keep_piece()) {
      long_piece_ = LongPiece{piece.start, piece.has_delimiters, {}};
      return;
    }
    std::optional<std::string> chunk = logstore::piece_chunk(piece);
    if (!chunk) return;
    if (!long_piece_ && pending_.empty()) {
      if (!took_unparsed(*chunk)) print(parser_.parse(*chunk));
    } else {
      pending_.push_back(std::move(*chunk));
    }
  }

  // The bytes of the long piece kept by the scanner, made its chunk where they lie.
  void take_long_piece() {
    std::optional<logstore::PieceScanner::KeptBytes> kept = scanner_->take_kept();
    if (!kept) return;
    const auto begin = static_cast<std::size_t>(long_piece_->start - kept->start);
    if (logstore::piece_chunk_in_place(kept->bytes, begin, long_piece_->has_delimiters)) {
      long_piece_->chunk = std::move(kept->bytes);
    } else {
      long_piece_.reset();  // blank
    }
  }

  // Parses and prints the messages that waited: the long one first, which its record takes over
  // (it is held once), then those after it.
  void print_pending() {
    if (long_piece_) {
      const std::size_t size = long_piece_->chunk.size();
      memory::MallocBytes text = long_piece_->chunk.release();
      long_piece_.reset();
      print(parser_.parse(std::move(text), size));
    }
    for (std::string& chunk : pending_) {
      if (took_unparsed(chunk)) continue;
      const parser::FixMessage message = parser_.parse(chunk);
      std::string().swap(chunk);
      print(message);
    }
    pending_.clear();
  }

  void print(const parser::FixMessage& message) {
    printer_.print(message);
    ++printed_here_;
    whole_.drop();
  }

  // Whether the message of `chunk` can go unparsed: the filter turns it down on its text alone, and
  // it is no Logon, whose DefaultApplVerID names the messages after it. The printer counts it.
  bool passes_over(std::string_view chunk) {
    if (!printer_.turns_down(chunk) || logon_bytes_.sighting(chunk) != query::FieldSighting::absent) return false;
    printer_.pass_over();
    return true;
  }

  // The same, then counted as print() counts a message.
  bool took_unparsed(std::string_view chunk) {
    if (!passes_over(chunk)) return false;
    ++printed_here_;
    whole_.drop();
    return true;
  }

  // A piece this long is taken over from the scanner rather than copied.
  static constexpr std::size_t LONG_MESSAGE = 1 << 20;

  // A long piece the scanner keeps for the decoder, then its chunk.
  struct LongPiece {
    std::uint64_t start;
    bool has_delimiters;
    logstore::ByteBuffer chunk;  // made by take_long_piece
  };

  Printer& printer_;
  const dictionary::Vocabulary& vocabulary_;
  LogShape shape_;
  std::optional<log_lines::SeparatorStream> separator_;
  std::string converted_;  // what the separator stream passed on from the latest block
  std::optional<log_lines::LineMessages> lines_;
  std::string line_chunk_;  // the message read by lines, kept for its room
  std::uint64_t other_lines_before_ = 0;  // skipped by the readings before restart()
  parser::MessageParser parser_;
  const query::FieldBytes logon_bytes_{query::FieldTerm{"35", "A"}};
  std::unique_ptr<logstore::PieceScanner> scanner_;
  BeginOnlyText whole_;
  std::optional<LongPiece> long_piece_;
  std::vector<std::string> pending_;  // chunks cut after a long one in the same scan, in order
  std::uint64_t cuts_ = 0;            // set by finish()
  std::uint64_t printed_here_ = 0;
  std::set<std::uint64_t> tail_printed_;  // where the pieces printed while last begin
};

struct Input {
  std::string name;  // as given; "-" for standard input
  int fd = -1;
};

// An input named as the user knows it.
std::string input_name(std::string_view name) { return name == "-" ? "standard input" : std::string(name); }

// An input that cannot be read, named as the user knows it.
logstore::OpenError input_error(std::string_view name, int error) { return {input_name(name), std::strerror(error)}; }

void report(const logstore::OpenError& error) { report(error.file + ": " + error.reason); }

// The files read as one log, named as the user knows them: "a.log, b.log", "standard input".
std::string log_name(const std::vector<std::string>& names) {
  std::string joined;
  for (const std::string& name : names) {
    if (!joined.empty()) joined.append(", ");
    joined.append(input_name(name));
  }
  return joined;
}

void close_inputs(const std::vector<Input>& inputs) {
  for (const Input& input : inputs) {
    if (input.fd > STDIN_FILENO) ::close(input.fd);
  }
}

// Opens every input before anything is printed: all of them, or (none left open) each file that
// cannot be read, with the reason.
std::variant<std::vector<Input>, std::vector<logstore::OpenError>> open_inputs(const std::vector<std::string>& names) {
  std::vector<Input> inputs;
  std::vector<logstore::OpenError> errors;
  for (const std::string& name : names) {
    Input input{name, STDIN_FILENO};
    if (name != "-") input.fd = ::open(input.name.c_str(), O_RDONLY | O_CLOEXEC);
    struct stat info {};
    int error = errno;
    if (input.fd >= 0 && ::fstat(input.fd, &info) == 0 && S_ISDIR(info.st_mode)) error = EISDIR;
    if (input.fd < 0 || error == EISDIR) {
      if (input.fd > STDIN_FILENO) ::close(input.fd);
      errors.push_back(input_error(name, error));
      continue;
    }
    inputs.push_back(input);
  }
  if (errors.empty()) return inputs;
  close_inputs(inputs);
  return errors;
}

// Reads the inputs to their ends through the decoder; the input that could not be read, if any.
std::optional<logstore::OpenError> read_inputs(const std::vector<Input>& inputs, Decoder& decoder, Printer& printer) {
  std::string block(READ_BLOCK, '\0');
  for (const Input& input : inputs) {
    printer.set_file(input.name);
    while (true) {
      ssize_t n = ::read(input.fd, block.data(), block.size());
      if (n == 0) break;
      if (n < 0) {
        if (errno == EINTR) continue;
        return input_error(input.name, errno);
      }
      decoder.add(std::string_view(block).substr(0, static_cast<std::size_t>(n)));
      printer.flush();
    }
    // A file's last message is otherwise cut only when the next file's first bytes come: written
    // now, while its file is the one being read.
    if (printer.names_files() && &input != &inputs.back()) decoder.print_whole_tail();
  }
  return std::nullopt;
}

// Reads the log to its end through the decoder, and again, each time with a decoder of its own,
// as often as the printer asks (a filter with order: terms); the input that could not be read, if
// any. An input that can be read only once is then first kept in a temporary file.
std::optional<logstore::OpenError> read_log(std::vector<Input>& inputs, Decoder& decoder, Printer& printer,
                                            const dictionary::Vocabulary& vocabulary, const LogShape& shape) {
  if (printer.reads_again()) {
    for (Input& input : inputs) {
      const int copy = rereadable(input.fd);
      if (copy < 0) return input_error(input.name, errno);
      if (copy != input.fd && input.fd > STDIN_FILENO) ::close(input.fd);
      input.fd = copy;
    }
  }
  if (auto unread = read_inputs(inputs, decoder, printer)) return unread;
  decoder.finish();
  while (printer.another_pass()) {
    for (const Input& input : inputs) {
      if (!rewind_input(input.fd)) return input_error(input.name, errno);
    }
    Decoder again(printer, vocabulary, shape);
    if (auto unread = read_inputs(inputs, again, printer)) return unread;
    again.finish();
  }
  return std::nullopt;
}

// --follow: the decoder fed by the follow loop.
class FollowedLog final : public FollowTarget {
 public:
  FollowedLog(Decoder& decoder, Printer& printer) : decoder_(decoder), printer_(printer) {}

  void add(std::string_view bytes) override {
    decoder_.add(bytes);
    printer_.flush();
  }
  void show_whole() override {
    decoder_.print_whole_tail();
    printer_.pause();
  }
  void end_log() override {
    decoder_.finish();
    printer_.pause();
    decoder_.restart();
  }

 private:
  Decoder& decoder_;
  Printer& printer_;
};

// Read by lines: how many lines held no message, said once at the end.
void report_other_lines(const Decoder& decoder) {
  const std::uint64_t skipped = decoder.other_lines();
  if (skipped == 0) return;
  report(format::other_lines_skipped(skipped));
}

// --follow: follows the inputs until a signal stops it or a stream ends, then prints the message
// still pending. Stopped by a signal, ends by it as its default would, once the output is out.
int follow(const std::vector<Input>& inputs, Decoder& decoder, Printer& printer) {
  std::vector<FollowInput> followed;
  for (const Input& input : inputs) followed.push_back({input.name, input.fd});
  FollowedLog log(decoder, printer);
  const int stopped_by = follow_inputs(std::move(followed), log, [](const std::string& line) { report(line); });
  decoder.finish();
  printer.finish();
  report_other_lines(decoder);
  if (stopped_by != 0) {
    ::signal(stopped_by, SIG_DFL);
    ::raise(stopped_by);
  }
  return printer.any_failed() ? 1 : 0;
}

// Decodes the files as the options say; returns the exit status.
int run(const DecodeOptions& options) {
  auto chosen = dictionary::choose_vocabulary(options.dictionaries);
  if (auto* error = std::get_if<dictionary::LoadError>(&chosen)) {
    report(dictionary::to_string(*error));
    return 2;
  }
  const dictionary::Vocabulary& vocabulary = *std::get<const dictionary::Vocabulary*>(chosen);

  // The files form one log, so a message may run across two of them: open them all before
  // printing anything, and print nothing unless every one can be read.
  auto opened = open_inputs(options.files);
  if (auto* errors = std::get_if<std::vector<logstore::OpenError>>(&opened)) {
    for (const logstore::OpenError& error : *errors) report(error);
    return 2;
  }
  std::vector<Input>& inputs = std::get<std::vector<Input>>(opened);

  std::optional<CsvTable> csv;
  if (options.csv) csv.emplace(options.columns, options.lines);
  Printer printer(options.json, options.filter ? &*options.filter : nullptr, {options.check, &vocabulary},
                  options.summary, csv ? &*csv : nullptr, options.rows);
  if (options.files.size() == 1) printer.set_file(options.files.front());
  const LogShape shape{options.separator, options.lines};
  Decoder decoder(printer, vocabulary, shape);
  if (options.follow) return follow(inputs, decoder, printer);
  const std::optional<logstore::OpenError> unread = read_log(inputs, decoder, printer, vocabulary, shape);
  close_inputs(inputs);
  if (unread) {
    report(*unread);
    return 2;
  }
  printer.finish();
  if (decoder.found_no_message_start()) report("no FIX message in " + log_name(options.files));
  report_other_lines(decoder);
  return printer.any_failed() ? 1 : 0;
}

int decode(std::span<const std::string_view> arguments) {
  auto parsed = parse_options(arguments);
  if (auto* error = std::get_if<OptionsError>(&parsed)) {
    report(error->message);
    return 2;
  }
  const DecodeOptions& options = std::get<DecodeOptions>(parsed);
  switch (options.action) {
    case DecodeOptions::Action::decode: return run(options);
    case DecodeOptions::Action::print_help: return write_all(STDOUT_FILENO, help_text()) ? 0 : 1;
    case DecodeOptions::Action::print_version:
      return write_all(STDOUT_FILENO, std::string(PROGRAM) + " " + std::string(version()) + "\n") ? 0 : 1;
    case DecodeOptions::Action::print_about_dictionaries:
      return write_all(STDOUT_FILENO, std::string(dictionary::STANDARD_DATA_ABOUT) + "\n") ? 0 : 1;
  }
  return 2;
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
