#pragma once

// Runs the built tagwright-decode as a child process, for tests that check its exact output.

#include <string>
#include <vector>

namespace tagwright::testing_cli {

struct Result {
  std::string out;
  std::string err;
  int status = -1;
};

// A path of this test process's own: ctest runs test cases side by side.
std::string temp_path(const std::string& name);

void write_file(const std::string& path, const std::string& content);
std::string read_file(const std::string& path);

// Runs the decoder with `args`, `input` on its standard input.
Result decode(const std::vector<std::string>& args, const std::string& input = "");

}  // namespace tagwright::testing_cli
