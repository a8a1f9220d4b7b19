// tagwright-decode as a stream: its output equals parse_messages' records on any log, it prints a
// message before its input ends, stays within a fixed memory limit on any input, ends with status
// 1 when memory runs out, and follows a growing, truncated and rotated file.

#include <fcntl.h>
#include <poll.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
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
    ::waitpid(pid_, &status, 0);
    waited_ = true;
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  std::string error_text() const {
    std::string text;
    char buffer[4096];
    ssize_t n;
    while ((n = ::read(err_, buffer, sizeof buffer)) > 0) text.append(buffer, static_cast<std::size_t>(n));
    return text;
  }
  void kill() const { ::kill(pid_, SIGTERM); }

 private:
  pid_t pid_ = -1;
  int in_ = -1, out_ = -1, err_ = -1;
  bool waited_ = false;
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
  // No delimiter after the CheckSum: it shows once the file has been still for about a second.
  EXPECT_EQ(child.read_until("APPENDED", 400ms).find("APPENDED"), std::string::npos);
  EXPECT_NE(child.read_until("APPENDED", 5s).find("APPENDED"), std::string::npos);

  std::ofstream(path, std::ios::binary | std::ios::trunc) << "8=FIX.4.4|35=5|10=003|\n";
  EXPECT_NE(child.read_until("Logout", 5s).find("Logout"), std::string::npos);

  std::filesystem::rename(path, path + ".1");
  std::ofstream(path, std::ios::binary) << "8=FIX.4.4|35=A|10=004|\n8=FIX.4.4|35=D|11=ROTATED|10=005|\n";
  const std::string out = child.read_until("ROTATED", 5s);
  EXPECT_NE(out.find("ROTATED"), std::string::npos);
  child.kill();
  child.wait();
  EXPECT_EQ(out.find("APPENDED"), out.rfind("APPENDED")) << "printed once";
  const std::string errors = child.error_text();
  EXPECT_NE(errors.find(path + ": truncated or replaced; reading it again from its start"), std::string::npos) << errors;
}

}  // namespace
