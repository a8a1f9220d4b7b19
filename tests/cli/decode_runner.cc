// Runs the built tagwright-decode as a child process.

#include "decode_runner.h"

#include <fcntl.h>
#include <spawn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>

// Declared so that posix_spawn below hands the decoder this test process's own environment.
extern char** environ;

namespace tagwright::testing_cli {

std::string temp_path(const std::string& name) {
  // The process ID keeps files of test processes running side by side apart: name "stdout" in
  // process 4242 gives TempDir() followed by "tagwright_decode_4242_stdout".
  return ::testing::TempDir() + "tagwright_decode_" + std::to_string(getpid()) + "_" + name;
}

void write_file(const std::string& path, const std::string& content) {
  std::ofstream(path, std::ios::binary) << content;
}

std::string read_file(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

Result decode(const std::vector<std::string>& args, const std::string& input) {
  // The decoder's three standard streams are files rather than pipes, so nothing has to drain them
  // while it runs; they are read only after it has ended.
  const std::string in = temp_path("stdin"), out = temp_path("stdout"), err = temp_path("stderr");
  write_file(in, input);
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, in.c_str(), O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  posix_spawn_file_actions_addopen(&actions, 2, err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  std::vector<std::string> argv_strings = {TAGWRIGHT_DECODE_PATH};
  argv_strings.insert(argv_strings.end(), args.begin(), args.end());
  std::vector<char*> argv;
  // posix_spawn takes non-const char pointers, so these point into argv_strings, which must stay
  // alive until the spawn returns; the trailing null ends the list.
  for (auto& a : argv_strings) argv.push_back(a.data());
  argv.push_back(nullptr);
  pid_t pid = 0;
  Result result;
  // argv[0] is the built decoder's path, and posix_spawn does not search PATH for it; if the spawn
  // fails, status stays -1.
  if (posix_spawn(&pid, argv[0], &actions, nullptr, argv.data(), environ) == 0) {
    int wstatus = 0;
    waitpid(pid, &wstatus, 0);
    // A decoder ended by a signal also reports -1, the same as a spawn that failed.
    result.status = WIFEXITED(wstatus) ? WEXITSTATUS(wstatus) : -1;
  }
  posix_spawn_file_actions_destroy(&actions);
  // Read only after waitpid, so both files hold everything the decoder wrote.
  result.out = read_file(out);
  result.err = read_file(err);
  return result;
}

}  // namespace tagwright::testing_cli
