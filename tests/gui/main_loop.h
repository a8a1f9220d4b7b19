#pragma once

// Running the GTK main loop from a test: waiting for a condition while the window, WebKit and
// the X server talk, and running helper programs (xdotool, xclip) without blocking the loop,
// since they may need this very process to answer them (it can own the clipboard).

#include <chrono>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace tagwright::gui_test {

using namespace std::chrono_literals;

// Initialises GTK once for the test process; fails the test run when there is no display.
void ensure_gtk();

// The ids of the child processes of `parent` (this process when none is given) whose names
// start with `prefix` (WebKit's helpers: "WebKitWebProces", "WebKitNetworkPr").
std::vector<int> child_processes(std::string_view prefix, int parent = 0);
// Whether a process runs: it exists and is not a zombie.
bool process_runs(int pid);

// Runs the main loop until `done` returns true or `timeout` passes. Returns the last `done()`.
bool pump_until(const std::function<bool()>& done, std::chrono::milliseconds timeout = 10s);

// Runs the main loop for `duration`.
void pump_for(std::chrono::milliseconds duration);

struct CommandResult {
  bool finished = false;  // false when it could not start or did not end in time
  int exit_status = -1;
  std::string out;
  std::string err;
};

// Runs `argv` with `input` on its standard input, pumping the main loop until it ends.
CommandResult run_command(const std::vector<std::string>& argv, std::string_view input = {},
                          std::chrono::milliseconds timeout = 10s);

// The X id of the window titled exactly `title` once it exists; "" when it does not appear in time.
std::string find_window_titled(const std::string& title, std::chrono::milliseconds timeout = 20s);

}  // namespace tagwright::gui_test
