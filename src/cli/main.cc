/*
 * Passes the arguments after the program name to run_decode; its result is the exit status.
 */
#include <string_view>
#include <vector>

#include "cli/decode_command.h"

int main(int argc, char** argv) {
  std::vector<std::string_view> arguments(argv + 1, argv + argc);
  return tagwright::cli::run_decode(arguments);
}
