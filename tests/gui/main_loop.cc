/*
 * Helpers that let GUI tests wait on the GLib main loop without blocking it. pump_until iterates
 * the default main context until a predicate holds or a deadline passes, and pump_for, run_command
 * and find_window_titled are built on it, so helper programs run while this process keeps
 * answering the window and the X server. child_processes and process_runs read /proc to find and
 * check processes. ensure_gtk initialises GTK once and registers an exit hook that sends SIGTERM
 * to WebKit children.
 */
#include "main_loop.h"

#include <dirent.h>
#include <signal.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <memory>
#include <sstream>

#include <gtk/gtk.h>

namespace tagwright::gui_test {
namespace {

// WebKit's helper processes are children of the test process; stop them when it ends so no
// test leaves processes behind on the shared display.
void stop_webkit_children() {
  // Only sends the signal and does not wait; it runs at process exit through the atexit
  // registration in ensure_gtk.
  for (const int pid : child_processes("WebKit")) kill(pid, SIGTERM);
}

}  // namespace

std::vector<int> child_processes(std::string_view prefix, int parent_pid) {
  std::vector<int> found;
  // A parent_pid of 0 means this test process.
  const int self = parent_pid != 0 ? parent_pid : static_cast<int>(getpid());
  DIR* proc = opendir("/proc");
  if (proc == nullptr) return found;
  while (dirent* entry = readdir(proc)) {
    // Non-numeric entries such as "self" give 0 from atoi and are skipped by the next check.
    const int pid = std::atoi(entry->d_name);
    if (pid <= 0) continue;
    std::ifstream stat_file("/proc/" + std::to_string(pid) + "/stat");
    const std::string stat((std::istreambuf_iterator<char>(stat_file)), std::istreambuf_iterator<char>());
    // "pid (name) state ppid ...": the name may hold spaces and parentheses, so cut at the last ')'.
    const auto name_begin = stat.find('(');
    const auto name_end = stat.rfind(')');
    // name_end + 2 is where the state field starts; an empty or cut-off stat (the process ended
    // meanwhile) is skipped.
    if (name_begin == std::string::npos || name_end == std::string::npos || name_end + 2 > stat.size()) continue;
    std::istringstream rest(stat.substr(name_end + 2));
    char state = 0;
    int parent = 0;
    // If parsing fails, parent stays 0, which never equals a positive parent id.
    rest >> state >> parent;
    const std::string name = stat.substr(name_begin + 1, name_end - name_begin - 1);
    // Zombies are left out: they have already ended and only wait to be reaped.
    if (parent == self && state != 'Z' && name.starts_with(prefix)) found.push_back(pid);
  }
  closedir(proc);
  return found;
}

bool process_runs(int pid) {
  std::ifstream stat_file("/proc/" + std::to_string(pid) + "/stat");
  const std::string stat((std::istreambuf_iterator<char>(stat_file)), std::istreambuf_iterator<char>());
  const auto name_end = stat.rfind(')');
  // For "123 (a b) S 1", the last ')' is at index 8, so the state 'S' is read at index 10; an
  // unreadable stat gives npos and false.
  return name_end != std::string::npos && name_end + 2 < stat.size() && stat[name_end + 2] != 'Z';
}

void ensure_gtk() {
  // The lambda runs once per process; without a display the whole test run exits with status 1.
  static const bool ready = [] {
    if (!gtk_init_check(nullptr, nullptr)) {
      std::fprintf(stderr, "window tests need an X display: run them under xvfb-run -a\n");
      std::exit(1);
    }
    std::atexit(stop_webkit_children);
    return true;
  }();
  (void)ready;
}

bool pump_until(const std::function<bool()>& done, std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  // A ticking source keeps the blocking iteration from sleeping past the deadline.
  const guint tick = g_timeout_add(5, [](gpointer) -> gboolean { return G_SOURCE_CONTINUE; }, nullptr);
  // done is checked before any iteration, so a condition that already holds, or a zero timeout,
  // returns without pumping.
  bool result = done();
  while (!result && std::chrono::steady_clock::now() < deadline) {
    g_main_context_iteration(nullptr, TRUE);
    result = done();
  }
  g_source_remove(tick);
  return result;
}

void pump_for(std::chrono::milliseconds duration) {
  // The predicate is never true, so the loop runs for the whole duration.
  pump_until([] { return false; }, duration);
}

CommandResult run_command(const std::vector<std::string>& argv, std::string_view input,
                          std::chrono::milliseconds timeout) {
  CommandResult result;
  std::vector<const char*> args;
  for (const auto& arg : argv) args.push_back(arg.c_str());
  args.push_back(nullptr);
  GError* error = nullptr;
  GSubprocess* process = g_subprocess_newv(
      args.data(),
      static_cast<GSubprocessFlags>(G_SUBPROCESS_FLAGS_STDIN_PIPE | G_SUBPROCESS_FLAGS_STDOUT_PIPE |
                                    G_SUBPROCESS_FLAGS_STDERR_PIPE),
      &error);
  if (process == nullptr) {
    result.err = error->message;
    g_error_free(error);
    return result;
  }
  // Shared with the callbacks, which may outlive this call when the command hangs.
  struct Outcome {
    bool communicated = false;
    bool exited = false;
    GBytes* out = nullptr;
    GBytes* err = nullptr;
    ~Outcome() {
      if (out != nullptr) g_bytes_unref(out);
      if (err != nullptr) g_bytes_unref(err);
    }
  };
  // Each callback gets its own heap-allocated copy of the shared_ptr, freed by the unique_ptr
  // inside the callback, so Outcome lives until this call and both callbacks are done.
  auto outcome = std::make_shared<Outcome>();
  GBytes* stdin_bytes = g_bytes_new(input.data(), input.size());
  g_subprocess_communicate_async(
      process, stdin_bytes, nullptr,
      [](GObject* source, GAsyncResult* async_result, gpointer data) {
        std::unique_ptr<std::shared_ptr<Outcome>> shared(static_cast<std::shared_ptr<Outcome>*>(data));
        g_subprocess_communicate_finish(G_SUBPROCESS(source), async_result, &(*shared)->out, &(*shared)->err,
                                        nullptr);
        (*shared)->communicated = true;
      },
      new std::shared_ptr<Outcome>(outcome));
  g_bytes_unref(stdin_bytes);
  // The pipes closing does not mean the process has ended; wait for both.
  g_subprocess_wait_async(
      process, nullptr,
      [](GObject* source, GAsyncResult* async_result, gpointer data) {
        std::unique_ptr<std::shared_ptr<Outcome>> shared(static_cast<std::shared_ptr<Outcome>*>(data));
        g_subprocess_wait_finish(G_SUBPROCESS(source), async_result, nullptr);
        (*shared)->exited = true;
      },
      new std::shared_ptr<Outcome>(outcome));
  // finished is true only when the pipes are drained and the process has exited.
  result.finished = pump_until([&] { return outcome->communicated && outcome->exited; }, timeout);
  if (result.finished) {
    // A process ended by a signal reports -1.
    result.exit_status = g_subprocess_get_if_exited(process) ? g_subprocess_get_exit_status(process) : -1;
  } else {
    // After forcing the exit, the loop runs up to 1 s more so the callbacks can store whatever
    // output arrived; finished stays false and exit_status stays -1.
    g_subprocess_force_exit(process);
    pump_until([&] { return outcome->communicated && outcome->exited; }, 1s);
  }
  auto text = [](GBytes* bytes) {
    if (bytes == nullptr) return std::string();
    gsize size = 0;
    const auto* data = static_cast<const char*>(g_bytes_get_data(bytes, &size));
    return data == nullptr ? std::string() : std::string(data, size);
  };
  result.out = text(outcome->out);
  result.err = text(outcome->err);
  g_object_unref(process);
  return result;
}

// xdotool's search ends with an error when a window it looks at goes away meanwhile (the window
// of a test before closing), so it is asked again until the deadline.
std::string find_window_titled(const std::string& title, std::chrono::milliseconds timeout) {
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  while (true) {
    // left can be negative near the deadline; the max gives each attempt at least 100 ms.
    const auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    const auto found = run_command({"xdotool", "search", "--sync", "--name", "^" + title + "$"}, {},
                                   std::max(left, std::chrono::milliseconds(100)));
    // When several windows match, only the first id is returned.
    if (found.exit_status == 0) return found.out.substr(0, found.out.find('\n'));
    // Checked after an attempt, so even a zero timeout makes one search.
    if (std::chrono::steady_clock::now() >= deadline) return "";
    pump_for(std::chrono::milliseconds(100));
  }
}

}  // namespace tagwright::gui_test
