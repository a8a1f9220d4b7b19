#pragma once

// What the benchmarks of tagwright-decode share: a run of the program on a file with its output
// thrown away, timed by the wall clock and by the child's own CPU time (which on a machine shared
// with other work tells what the run cost), with its peak resident memory.
//
// The including target defines TAGWRIGHT_DECODE_PATH.

#include <fcntl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <string>
#include <utility>
#include <vector>

namespace tagwright::bench {

using Clock = std::chrono::steady_clock;

inline double seconds_since(Clock::time_point start) {
  return std::chrono::duration<double>(Clock::now() - start).count();
}

inline double cpu_seconds(const rusage& usage) {
  return static_cast<double>(usage.ru_utime.tv_sec + usage.ru_stime.tv_sec) +
         static_cast<double>(usage.ru_utime.tv_usec + usage.ru_stime.tv_usec) / 1e6;
}

struct Run {
  double seconds = 0;
  double cpu = 0;          // the child's user and system time
  long peak_kb = 0;        // the child's peak resident memory
  bool succeeded = false;
};

// Runs the program `strings[0]` (a path, or a name looked up in PATH) with the arguments after it,
// its output to /dev/null and, given `input`, its standard input from that file.
inline Run run_program(std::vector<std::string> strings, const std::string& input = {}) {
  std::vector<char*> argv;
  for (std::string& s : strings) argv.push_back(s.data());
  argv.push_back(nullptr);
  const auto start = Clock::now();
  const pid_t pid = ::fork();
  if (pid == 0) {
    const int null = ::open("/dev/null", O_WRONLY);
    ::dup2(null, 1);
    ::dup2(null, 2);
    if (!input.empty()) {
      const int in = ::open(input.c_str(), O_RDONLY);
      if (in < 0) ::_exit(126);
      ::dup2(in, 0);
    }
    ::execvp(argv[0], argv.data());
    ::_exit(127);
  }
  int status = 0;
  rusage usage{};
  ::wait4(pid, &status, 0, &usage);
  Run run;
  run.seconds = seconds_since(start);
  run.cpu = cpu_seconds(usage);
  run.peak_kb = usage.ru_maxrss;
  run.succeeded = WIFEXITED(status) && WEXITSTATUS(status) == 0;
  return run;
}

// Runs tagwright-decode with `options` on `path`, its output to /dev/null.
inline Run decode(const std::vector<std::string>& options, const std::string& path) {
  std::vector<std::string> strings = {TAGWRIGHT_DECODE_PATH};
  strings.insert(strings.end(), options.begin(), options.end());
  strings.push_back(path);
  return run_program(std::move(strings));
}

}  // namespace tagwright::bench
