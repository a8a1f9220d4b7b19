#include "cli/decode_command.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "cli/json_line.h"
#include "components/detail/raw_text.h"
#include "parser/parse_messages.h"
#include "query/record_source.h"
#include "query/search.h"
#include "version.h"

namespace tagwright::cli {
namespace {

constexpr std::string_view PROGRAM = "tagwright-decode";

constexpr std::string_view HELP =
    "Usage: tagwright-decode [--json] [--filter QUERY] [FILE...]\n"
    "Decode FIX logs: read the FILEs in order (standard input when there are none, or\n"
    "for \"-\") as one log, and print every message with its tags named and its coded\n"
    "values explained, messages separated by an empty line.\n"
    "\n"
    "Fields may be separated by SOH, \"|\", \"\\x01\" or \"^A\".\n"
    "\n"
    "  --json     print one JSON object per message (JSON Lines) instead\n"
    "  --filter QUERY\n"
    "             print only the messages QUERY finds: terms separated by blanks, all\n"
    "             must hold (quotes keep a blank inside a term): TAG=VALUE (35=D),\n"
    "             a word found anywhere in the message (any case), order:ID (every\n"
    "             message of that order's life, through its cancels and replaces)\n"
    "  --help     print this help and exit\n"
    "  --version  print the version and exit\n"
    "\n"
    "Exit status: 0 on success, 2 when an option is unknown, a query malformed or a file\n"
    "cannot be read\n"
    "(nothing is printed then), 1 when the output cannot be written.\n";

// Once output is this large it goes out, so memory stays bounded by the log.
constexpr std::size_t FLUSH_SIZE = 1 << 20;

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

// Appends everything `fd` holds to `out`; false with errno set when reading fails.
bool read_all(int fd, std::string& out) {
  char buffer[1 << 16];
  while (true) {
    ssize_t n = ::read(fd, buffer, sizeof buffer);
    if (n == 0) return true;
    if (n < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    out.append(buffer, static_cast<std::size_t>(n));
  }
}

// Appends the file (or standard input for "-") to `log`. On failure reports the file
// and the reason, leaves `log` as it was and returns false.
bool read_input(std::string_view name, std::string& log) {
  std::size_t before = log.size();
  int fd = STDIN_FILENO;
  if (name != "-") {
    fd = ::open(std::string(name).c_str(), O_RDONLY | O_CLOEXEC);
  }
  bool ok = fd >= 0 && read_all(fd, log);
  int error = errno;
  if (fd > STDIN_FILENO) ::close(fd);
  if (ok) return true;
  log.resize(before);
  report(std::string(name == "-" ? "standard input" : name) + ": " + std::strerror(error));
  return false;
}

// Leaves only the messages `filter` finds, in order.
void keep_matches(std::vector<parser::FixMessage>& messages, const query::Query& filter) {
  const std::vector<std::size_t> found = query::find_matches(filter, query::RecordSource(messages));
  std::size_t kept = 0;
  for (std::size_t i : found) {
    if (i != kept) messages[kept] = std::move(messages[i]);
    ++kept;
  }
  messages.erase(messages.begin() + static_cast<std::ptrdiff_t>(kept), messages.end());
}

}  // namespace

int run_decode(std::span<const std::string_view> arguments) {
  bool json = false;
  bool options_done = false;
  std::optional<query::Query> filter;
  std::vector<std::string_view> files;
  for (std::size_t at = 0; at < arguments.size(); ++at) {
    const std::string_view arg = arguments[at];
    if (options_done || arg == "-" || !arg.starts_with("-")) {
      files.push_back(arg);
    } else if (arg == "--") {
      options_done = true;
    } else if (arg == "--json") {
      json = true;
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
  if (files.empty()) files.push_back("-");

  // The files form one log, so a message may run across two of them: read them all
  // before parsing, and print nothing unless every one could be read.
  std::string log;
  bool all_read = true;
  for (std::string_view file : files) all_read = read_input(file, log) && all_read;
  if (!all_read) return 2;

  std::vector<parser::FixMessage> messages = parser::parse_messages(log);
  std::string().swap(log);
  if (filter) keep_matches(messages, *filter);

  std::string out;
  bool written = true;
  for (std::size_t i = 0; i < messages.size() && written; ++i) {
    if (json) {
      append_json_line(out, messages[i]);
    } else {
      if (i != 0) out.append("\n\n");
      components::detail::append_raw_text(out, messages[i]);
      if (i + 1 == messages.size()) out.push_back('\n');
    }
    if (out.size() >= FLUSH_SIZE) {
      written = write_all(STDOUT_FILENO, out);
      out.clear();
    }
  }
  if (written) written = write_all(STDOUT_FILENO, out);
  if (!written) {
    report(std::string("cannot write the output: ") + std::strerror(errno));
    return 1;
  }
  return 0;
}

}  // namespace tagwright::cli
