// tagwright-decode as a stream: its output equals parse_messages' records on any log, it prints a
// message before its input ends, stays within a fixed memory limit on any input, ends with status
// 1 when memory runs out, and follows a growing, truncated and rotated file.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <thread>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "awkward_logs.h"
#include "format/json_line.h"
#include "format/terminal_text.h"
#include "engine_log.h"
#include "parser/parse_messages.h"

namespace {

using namespace std::chrono_literals;

// AddressSanitizer reserves terabytes of shadow address space at start, so a program under it
// cannot run inside a limit on its address space at all.
#if defined(__SANITIZE_ADDRESS__)
constexpr bool ADDRESS_LIMITS_WORK = false;
#elif defined(__has_feature)
#if __has_feature(address_sanitizer)
constexpr bool ADDRESS_LIMITS_WORK = false;
#else
constexpr bool ADDRESS_LIMITS_WORK = true;
#endif
#else
constexpr bool ADDRESS_LIMITS_WORK = true;
#endif
using tagwright::parser::FixMessage;

// A decoder running as a child process, its standard input and output pipes (or files).
class Child {
 public:
  // Starts tagwright-decode with `args`; `input` and `output` are file paths, or "" for a pipe.
  // `memory_limit`: an address-space limit in bytes (0: none).
  Child(const std::vector<std::string>& args, const std::string& input, const std::string& output,
        rlim_t memory_limit = 0) {
    int in_pipe[2] = {-1, -1}, out_pipe[2] = {-1, -1}, err_pipe[2] = {-1, -1};
    if (input.empty()) {
      EXPECT_EQ(::pipe(in_pipe), 0);
    }
    if (output.empty()) {
      EXPECT_EQ(::pipe(out_pipe), 0);
    }
    EXPECT_EQ(::pipe(err_pipe), 0);
    pid_ = ::fork();
    if (pid_ == 0) {
      int in = input.empty() ? in_pipe[0] : ::open(input.c_str(), O_RDONLY);
      int out = output.empty() ? out_pipe[1] : ::open(output.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
      ::dup2(in, 0);
      ::dup2(out, 1);
      ::dup2(err_pipe[1], 2);
      if (memory_limit != 0) {
        rlimit limit{memory_limit, memory_limit};
        ::setrlimit(RLIMIT_AS, &limit);
      }
      std::vector<std::string> strings = {TAGWRIGHT_DECODE_PATH};
      strings.insert(strings.end(), args.begin(), args.end());
      std::vector<char*> argv;
      for (auto& s : strings) argv.push_back(s.data());
      argv.push_back(nullptr);
      for (int fd = 3; fd < 256; ++fd) ::close(fd);
      ::execv(argv[0], argv.data());
      ::_exit(127);
    }
    if (input.empty()) {
      ::close(in_pipe[0]);
      in_ = in_pipe[1];
    }
    if (output.empty()) {
      ::close(out_pipe[1]);
      out_ = out_pipe[0];
    }
    ::close(err_pipe[1]);
    err_ = err_pipe[0];
  }
  ~Child() {
    if (pid_ > 0 && !waited_) {
      ::kill(pid_, SIGKILL);
      wait();
    }
    for (int fd : {in_, out_, err_}) {
      if (fd >= 0) ::close(fd);
    }
  }

  void write(const std::string& text) const { ASSERT_EQ(::write(in_, text.data(), text.size()), ssize_t(text.size())); }
  void close_input() {
    ::close(in_);
    in_ = -1;
  }
  // Reads from standard output until it holds `wanted` or `timeout` passes.
  std::string read_until(const std::string& wanted, std::chrono::milliseconds timeout) {
    const auto until = std::chrono::steady_clock::now() + timeout;
    while (out_text_.find(wanted) == std::string::npos && std::chrono::steady_clock::now() < until) {
      pollfd p{out_, POLLIN, 0};
      if (::poll(&p, 1, 20) <= 0) continue;
      char buffer[65536];
      ssize_t n = ::read(out_, buffer, sizeof buffer);
      if (n <= 0) break;
      out_text_.append(buffer, static_cast<std::size_t>(n));
    }
    return out_text_;
  }
  // Waits for the end; the exit status (-1 when killed by a signal).
  int wait() {
    int status = 0;
    ::wait4(pid_, &status, 0, &usage_);
    waited_ = true;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  // After wait(): the most memory the decoder held resident at once, in bytes.
  std::uint64_t peak_resident_bytes() const { return static_cast<std::uint64_t>(usage_.ru_maxrss) * 1024; }
  std::string error_text() const {
    std::string text;
    char buffer[4096];
    ssize_t n;
    while ((n = ::read(err_, buffer, sizeof buffer)) > 0) text.append(buffer, static_cast<std::size_t>(n));
    return text;
  }
  void kill() const { ::kill(pid_, SIGTERM); }
  void signal(int signal_number) const { ::kill(pid_, signal_number); }
  // Waits for the end; the signal that ended it (0: it exited).
  int wait_signal() {
    int status = 0;
    ::waitpid(pid_, &status, 0);
    waited_ = true;
    return WIFSIGNALED(status) ? WTERMSIG(status) : 0;
  }

 private:
  pid_t pid_ = -1;
  int in_ = -1, out_ = -1, err_ = -1;
  bool waited_ = false;
  rusage usage_{};
  std::string out_text_;
};

class DecodeStream : public testing::Test {
 protected:
  void SetUp() override {
    char pattern[] = "/tmp/decode-stream-XXXXXX";
    dir_ = ::mkdtemp(pattern);
  }
  void TearDown() override { std::filesystem::remove_all(dir_); }
  std::string file(const std::string& name, const std::string& content = "") const {
    std::ofstream(dir_ + "/" + name, std::ios::binary) << content;
    return dir_ + "/" + name;
  }
  static std::string read(const std::string& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
  }
  std::string dir_;
};

// What the decoder prints for `messages` (formatted as it formats them).
std::string printed(const std::vector<FixMessage>& messages, bool json) {
  std::string out;
  for (std::size_t i = 0; i < messages.size(); ++i) {
    if (json) {
      tagwright::format::append_json_line(out, messages[i]);
    } else {
      if (i != 0) out.append("\n\n");
      tagwright::format::append_terminal_raw_text(out, messages[i], SIZE_MAX, {});
    }
  }
  if (!json && !messages.empty()) out.push_back('\n');
  return out;
}

TEST_F(DecodeStream, PrintsWhatParseMessagesReadsOnAnyLog) {
  std::vector<std::string> logs = tagwright::test_support::awkward_logs();
  // Block seams: messages across the decoder's reads, several files joined mid-message.
  logs.push_back(tagwright::test_support::engine_log({.bytes = 400'000, .delimiter = '\x01', .line_prefix = true}));
  // A message too long to parse while the scanner holds it, with short ones after it in the same read.
  logs.push_back("8=FIX.4.4|35=D|58=" + std::string(1'500'000, 'y') + "|10=000|\n8=FIX.4.4|35=0|\n8=FIX.4.4|35=1|112=T|");
  for (const std::string& log : logs) {
    SCOPED_TRACE(testing::PrintToString(log.substr(0, 60)));
    const std::vector<FixMessage> expected = tagwright::parser::parse_messages(log);
    for (bool json : {false, true}) {
      const std::size_t third = log.size() / 3;
      std::vector<std::string> args = {file("a", log.substr(0, third)), file("b", log.substr(third, third)),
                                       file("c", log.substr(2 * third))};
      if (json) args.insert(args.begin(), "--json");
      Child child(args, file("none"), dir_ + "/out");
      EXPECT_EQ(child.wait(), 0);
      EXPECT_TRUE(read(dir_ + "/out") == printed(expected, json)) << (json ? "json" : "raw text");
    }
  }
}

TEST_F(DecodeStream, PrintsTheFirstMessageBeforeItsInputEnds) {
  Child child({}, "", "");
  child.write("8=FIX.4.4|35=D|11=FIRST|10=001|\n8=FIX.4.4|35=0|");
  // The input stays open: the first message is complete and shows; the second may go on.
  EXPECT_NE(child.read_until("FIRST", 5s).find("ClOrdID(11) >> FIRST"), std::string::npos);
  EXPECT_EQ(child.read_until("Heartbeat", 300ms).find("Heartbeat"), std::string::npos);
  child.close_input();
  EXPECT_NE(child.read_until("Heartbeat", 5s).find("Heartbeat"), std::string::npos);
  EXPECT_EQ(child.wait(), 0);
}

TEST_F(DecodeStream, StaysWithinAFixedMemoryLimitOnLargeInputs) {
  if (!ADDRESS_LIMITS_WORK) GTEST_SKIP() << "an address-space limit cannot hold a program under AddressSanitizer";
  // Far more messages than the limit could hold as records, and one message of a million empty
  // fields whose JSON line is far larger than the limit.
  std::string tiny;
  for (int i = 0; i < 3'000'000; ++i) tiny += "8=FIX|";
  std::string wide = "8=FIX.4.4|35=D";
  for (int i = 0; i < 1'000'000; ++i) wide += "|1=";
  constexpr rlim_t LIMIT = 160 << 20;
  for (const auto& [name, log, args] : {std::tuple{"tiny messages", tiny, std::vector<std::string>{}},
                                        std::tuple{"a million empty fields", wide, std::vector<std::string>{"--json"}}}) {
    SCOPED_TRACE(name);
    Child child(args, file("in", log), "/dev/null", LIMIT);
    EXPECT_EQ(child.wait(), 0) << child.error_text();
  }
}

// How many runs of exactly `size` bytes `byte` the file at `path` holds, read a block at a time.
std::size_t runs_of(const std::string& path, char byte, std::size_t size) {
  std::ifstream in(path, std::ios::binary);
  std::vector<char> block(1 << 20);
  std::size_t runs = 0, length = 0;
  while (in.read(block.data(), static_cast<std::streamsize>(block.size())) || in.gcount() > 0) {
    for (std::streamsize i = 0; i < in.gcount(); ++i) {
      if (block[static_cast<std::size_t>(i)] == byte) {
        ++length;
        continue;
      }
      runs += length == size ? 1 : 0;
      length = 0;
    }
  }
  return runs + (length == size ? 1 : 0);
}

// A long message is held once, not copied from the reading buffer to its chunk to its record: the
// decoder's peak stays under 1.2 times the message plus 16 MiB, in plain text and JSON alike. The
// logs are written and read a block at a time: the decoder starts as a copy of this process, whose
// resident size it would otherwise inherit.
TEST_F(DecodeStream, HoldsALongMessageOnce) {
  if (!ADDRESS_LIMITS_WORK) GTEST_SKIP() << "AddressSanitizer's shadow memory swells the resident size";
  constexpr std::size_t MIB = 1 << 20;
  struct Case {
    std::string name;
    std::string head;
    char run_byte;
    std::size_t run_size;
    std::string tail;
    std::size_t runs_in_text, runs_in_json;  // JSON has a Text (58) twice: as a field and as the summary's
  };
  const Case cases[] = {
      {"one 32 MiB field", "8=FIX.4.4\x01" "9=0\x01" "35=D\x01" "11=A\x01" "58=", 'x', 32 * MIB, "\x01" "10=000\x01\n",
       1, 2},
      {"48 MiB without a delimiter", "", 'y', 48 * MIB, "", 1, 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::string in = dir_ + "/in";
    {
      std::ofstream log(in, std::ios::binary);
      log << c.head;
      const std::string block(MIB, c.run_byte);
      for (std::size_t written = 0; written < c.run_size; written += MIB) log << block;
      log << c.tail;
    }
    const std::size_t log_size = c.head.size() + c.run_size + c.tail.size();
    for (bool json : {false, true}) {
      SCOPED_TRACE(json ? "json" : "raw text");
      std::vector<std::string> args = {in};
      if (json) args.insert(args.begin(), "--json");
      Child child(args, file("none"), dir_ + "/out");
      EXPECT_EQ(child.wait(), 0);
      const double goal = 1.2 * static_cast<double>(log_size) + 16.0 * MIB;
      EXPECT_LE(static_cast<double>(child.peak_resident_bytes()), goal) << child.peak_resident_bytes() / MIB << " MiB";
      EXPECT_EQ(runs_of(dir_ + "/out", c.run_byte, c.run_size), json ? c.runs_in_json : c.runs_in_text);
    }
    std::filesystem::remove(in);
  }
}

TEST_F(DecodeStream, EndsWithStatusOneWhenMemoryRunsOut) {
  if (!ADDRESS_LIMITS_WORK) GTEST_SKIP() << "an address-space limit cannot hold a program under AddressSanitizer";
  // /dev/zero is one endless message.
  Child child({"/dev/zero"}, file("none"), "/dev/null", 160 << 20);
  EXPECT_EQ(child.wait(), 1);
  EXPECT_EQ(child.error_text(), "tagwright-decode: out of memory\n");
}

// A pipe gives its bytes once; an order's life learnt backwards needs the log read again.
TEST_F(DecodeStream, AnOrderFilterReadsAPipeAsOftenAsAFile) {
  Child child({"--filter", "order:C"}, "", "");
  child.write("8=FIX.4.2|35=D|11=A|\n8=FIX.4.2|35=D|11=Z|\n8=FIX.4.2|35=8|11=A|37=O1|\n");
  child.write("8=FIX.4.2|35=G|11=B|41=A|\n8=FIX.4.2|35=F|11=C|41=B|\n");
  child.close_input();
  const std::string out = child.read_until("OrderCancelRequest:", 5s);
  EXPECT_EQ(child.wait(), 0);
  std::vector<std::string> labels;
  for (std::size_t at = 0; (at = out.find(":\n  BeginString", at)) != std::string::npos; ++at) {
    const std::size_t line = out.rfind('\n', at);
    labels.push_back(out.substr(line == std::string::npos ? 0 : line + 1, at - (line == std::string::npos ? 0 : line + 1)));
  }
  EXPECT_EQ(labels, (std::vector<std::string>{"NewOrderSingle", "ExecutionReport", "OrderCancelReplaceRequest",
                                              "OrderCancelRequest"}))
      << out;
}

TEST_F(DecodeStream, FollowsAFileThatGrowsIsTruncatedAndIsReplaced) {
  const std::string path = file("engine.log", "8=FIX.4.4|35=A|10=001|\n");
  Child child({"--follow", path}, file("none"), "");
  EXPECT_NE(child.read_until("Logon", 5s).find("Logon"), std::string::npos);

  std::ofstream(path, std::ios::binary | std::ios::app) << "8=FIX.4.4|35=D|11=APPENDED|10=002";
  // No delimiter after the CheckSum: its writer may go on with it, however long the file is still.
  EXPECT_EQ(child.read_until("APPENDED", 1500ms).find("APPENDED"), std::string::npos);

  // Truncated: the log read so far ends, its last message with it.
  std::ofstream(path, std::ios::binary | std::ios::trunc) << "8=FIX.4.4|35=5|10=003|\n";
  const std::string truncated = child.read_until("Logout", 5s);
  EXPECT_LT(truncated.find("APPENDED"), truncated.find("Logout"));

  std::filesystem::rename(path, path + ".1");
  std::ofstream(path, std::ios::binary) << "8=FIX.4.4|35=A|10=004|\n8=FIX.4.4|35=D|11=ROTATED|10=005|\n";
  const std::string out = child.read_until("ROTATED", 5s);
  EXPECT_NE(out.find("ROTATED"), std::string::npos);
  child.kill();
  child.wait();
  EXPECT_EQ(out.find("APPENDED"), out.rfind("APPENDED")) << "printed once";
  const std::string errors = child.error_text();
  EXPECT_NE(errors.find(path + ": truncated; reading it again from its start"), std::string::npos) << errors;
  EXPECT_NE(errors.find(path + ": replaced; reading the new file from its start"), std::string::npos) << errors;
}

// A writer process: `body` runs in a forked child, which ends when it returns.
class Writer {
 public:
  explicit Writer(const std::function<void()>& body) {
    pid_ = ::fork();
    if (pid_ == 0) {
      body();
      ::_exit(0);
    }
  }
  ~Writer() {
    if (pid_ > 0) ::waitpid(pid_, nullptr, 0);
  }
  Writer(const Writer&) = delete;
  Writer& operator=(const Writer&) = delete;
  // Waits for the writer to be done.
  void wait() {
    ::waitpid(pid_, nullptr, 0);
    pid_ = -1;
  }

 private:
  pid_t pid_ = -1;
};

// Writes `text` whole to `fd` (in a writer process).
void write_to(int fd, std::string_view text) {
  while (!text.empty()) {
    const ssize_t n = ::write(fd, text.data(), text.size());
    if (n <= 0) ::_exit(3);
    text.remove_prefix(static_cast<std::size_t>(n));
  }
}

// Appends `text` to the file (in a writer process).
void append_to(const std::string& path, std::string_view text) {
  const int fd = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
  write_to(fd, text);
  ::close(fd);
}

// The ClOrdIDs of the messages printed as raw text, in the order printed.
std::vector<std::string> order_ids_printed(const std::string& out) {
  constexpr std::string_view LABEL = "ClOrdID(11) >> ";
  std::vector<std::string> ids;
  for (std::size_t at = out.find(LABEL); at != std::string::npos; at = out.find(LABEL, at + 1)) {
    const std::size_t value = at + LABEL.size();
    ids.push_back(out.substr(value, out.find('\n', value) - value));
  }
  return ids;
}

// An order numbered `n`, its ClOrdID "ORD<n>", ended as `end` says.
std::string numbered_order(int n, std::string_view end = "|\n") {
  return "8=FIX.4.4|35=D|11=ORD" + std::to_string(n) + "|55=EURUSD|10=000" + std::string(end);
}

std::vector<std::string> numbered_ids(int first, int end) {
  std::vector<std::string> ids;
  for (int n = first; n < end; ++n) ids.push_back("ORD" + std::to_string(n));
  return ids;
}

// Messages appended one at a time, each printed as it arrives: counted, so that none is lost and
// none printed twice. Every other one has no delimiter after its CheckSum: it is whole once the
// next one begins; the last one, once the decoder is stopped.
TEST_F(DecodeStream, FollowPrintsEveryMessageAppendedOneAtATimeOnceInOrder) {
  constexpr int MESSAGES = 30;
  const std::string path = file("engine.log");
  std::string log;
  for (int n = 0; n < MESSAGES; ++n) log += numbered_order(n, n % 2 == 0 ? "|\n" : "\n");
  Child child({"--follow", path}, file("none"), "");
  Writer writer([&] {
    for (int n = 0; n < MESSAGES; ++n) {
      append_to(path, numbered_order(n, n % 2 == 0 ? "|\n" : "\n"));
      ::usleep(30'000);
    }
  });
  writer.wait();
  const std::string before_stop = child.read_until("ORD" + std::to_string(MESSAGES - 2) + "\n", 5s);
  // Time for a message printed again to show.
  EXPECT_EQ(order_ids_printed(child.read_until("never printed", 500ms)), numbered_ids(0, MESSAGES - 1))
      << before_stop;
  child.kill();
  EXPECT_EQ(child.wait(), -1) << "ended by the signal";
  const std::string out = child.read_until("never printed", 5s);
  EXPECT_EQ(order_ids_printed(out), numbered_ids(0, MESSAGES));
  EXPECT_TRUE(out == printed(tagwright::parser::parse_messages(log), false)) << out;
}

// A message written in two parts with a pause between them, at every split point: each is printed
// once, whole, and never its first part alone.
TEST_F(DecodeStream, FollowPrintsAMessageWrittenInTwoPartsOnceWhole) {
  const std::string path = file("engine.log");
  const std::string shape = numbered_order(10);
  std::string log;
  for (std::size_t split = 1; split < shape.size(); ++split) log += numbered_order(static_cast<int>(split + 10));
  Child child({"--follow", path}, file("none"), "");
  Writer writer([&] {
    for (std::size_t split = 1; split < shape.size(); ++split) {
      const std::string message = numbered_order(static_cast<int>(split + 10));
      append_to(path, message.substr(0, split));
      ::usleep(120'000);
      append_to(path, message.substr(split));
    }
  });
  writer.wait();
  const std::string last = "ORD" + std::to_string(shape.size() - 1 + 10) + "\n";
  EXPECT_NE(child.read_until(last, 5s).find(last), std::string::npos) << "the last message, whole, shows";
  child.kill();
  child.wait();
  const std::string out = child.read_until("never printed", 5s);
  EXPECT_EQ(order_ids_printed(out), numbered_ids(11, static_cast<int>(shape.size()) + 10));
  EXPECT_TRUE(out == printed(tagwright::parser::parse_messages(log), false)) << out;
}

// Rotation by rename while the writer still writes to the old file after the new one exists: the
// old file is read to its end before the new one.
TEST_F(DecodeStream, FollowReadsARenamedFileToItsEndBeforeTheNewOne) {
  const std::string path = file("engine.log");
  Child child({"--follow", path}, file("none"), "");
  Writer writer([&] {
    const int old_file = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CLOEXEC);
    for (int n = 0; n < 100; ++n) {
      write_to(old_file, numbered_order(n));
      ::usleep(2'000);
    }
    ::rename(path.c_str(), (path + ".1").c_str());
    const int new_file = ::open(path.c_str(), O_WRONLY | O_APPEND | O_CREAT | O_CLOEXEC, 0644);
    ::usleep(50'000);
    for (int n = 100; n < 150; ++n) write_to(old_file, numbered_order(n));
    ::close(old_file);
    for (int n = 150; n < 250; ++n) {
      write_to(new_file, numbered_order(n));
      ::usleep(2'000);
    }
  });
  writer.wait();
  child.read_until("ORD249\n", 5s);
  child.kill();
  child.wait();
  EXPECT_EQ(order_ids_printed(child.read_until("never printed", 5s)), numbered_ids(0, 250));
  EXPECT_NE(child.error_text().find(path + ": replaced; reading the new file from its start"), std::string::npos);
}

// A FIFO is read as it flows, from one writer and then the next.
TEST_F(DecodeStream, FollowReadsAFifoAsItFlows) {
  const std::string path = dir_ + "/fifo";
  ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
  Child child({"--follow", path}, file("none"), "");
  Writer writer([&] {
    for (int session = 0; session < 2; ++session) {
      const int fifo = ::open(path.c_str(), O_WRONLY | O_CLOEXEC);
      for (int n = session * 25; n < session * 25 + 25; ++n) {
        write_to(fifo, numbered_order(n));
        ::usleep(5'000);
      }
      ::close(fifo);
      ::usleep(100'000);
    }
  });
  writer.wait();
  EXPECT_EQ(order_ids_printed(child.read_until("ORD49\n", 5s)), numbered_ids(0, 50));
}

// The name taken by something that cannot be read after a rotation: the reason is told once, the
// old file still followed, and the new file read once it can be.
TEST_F(DecodeStream, FollowTellsOnceWhyARotatedFileCannotBeReadThenReadsItWhenItCan) {
  const std::string path = file("engine.log", numbered_order(0));
  Child child({"--follow", path}, file("none"), "");
  child.read_until("ORD0\n", 5s);
  std::filesystem::rename(path, path + ".1");
  std::filesystem::create_directory(path);
  std::this_thread::sleep_for(1500ms);
  std::ofstream(path + ".1", std::ios::binary | std::ios::app) << numbered_order(1);
  EXPECT_NE(child.read_until("ORD1\n", 5s).find("ORD1\n"), std::string::npos) << "the old file still followed";
  std::filesystem::remove(path);
  std::ofstream(path, std::ios::binary) << numbered_order(2);
  const std::string out = child.read_until("ORD2\n", 5s);
  child.kill();
  child.wait();
  EXPECT_EQ(order_ids_printed(out), numbered_ids(0, 3));
  const std::string errors = child.error_text();
  EXPECT_EQ(errors, "tagwright-decode: " + path + ": replaced by a file that cannot be read: Is a directory\n" +
                        "tagwright-decode: " + path + ": readable again; reading it from its start\n");
}

// Stopped by SIGINT or SIGTERM, the decoder prints the message still pending, then ends by the
// signal as its default would.
TEST_F(DecodeStream, FollowPrintsThePendingMessageWhenStopped) {
  for (const int signal_number : {SIGINT, SIGTERM}) {
    SCOPED_TRACE(signal_number);
    const std::string path = file("engine.log", numbered_order(0) + "8=FIX.4.4|35=D|11=PENDING|10=000");
    Child child({"--follow", path}, file("none"), "");
    EXPECT_EQ(child.read_until("PENDING", 1500ms).find("PENDING"), std::string::npos);
    child.signal(signal_number);
    EXPECT_EQ(child.wait_signal(), signal_number);
    EXPECT_EQ(order_ids_printed(child.read_until("never printed", 5s)), (std::vector<std::string>{"ORD0", "PENDING"}));
  }
}

}  // namespace
