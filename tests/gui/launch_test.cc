// launch() as a program uses it, in a process of its own: one window per configuration, with its
// title and inner size, and the process ending with status 0 when the last window is closed.

#include <gtest/gtest.h>

#include <X11/Xlib.h>
#include <gio/gio.h>

#include <chrono>
#include <csignal>
#include <cstdio>
#include <string>
#include <vector>

#include "main_loop.h"

namespace tagwright::gui_test {
namespace {

// The program under test, started with `args`; its exit is noticed while the main loop runs.
class LaunchedProgram {
 public:
  explicit LaunchedProgram(std::vector<std::string> args) {
    args.insert(args.begin(), LAUNCH_DEMO);
    std::vector<const char*> argv;
    for (const auto& arg : args) argv.push_back(arg.c_str());
    argv.push_back(nullptr);
    process_ = g_subprocess_newv(argv.data(), G_SUBPROCESS_FLAGS_NONE, nullptr);
    if (process_ == nullptr) return;
    g_subprocess_wait_async(process_, nullptr, on_exit, new std::shared_ptr<bool>(exited_));
  }
  ~LaunchedProgram() {
    if (process_ == nullptr) return;
    if (!*exited_) g_subprocess_force_exit(process_);
    pump_until([&] { return *exited_; }, 5s);
    g_object_unref(process_);
  }

  bool started() const { return process_ != nullptr; }
  int pid() const { return std::stoi(g_subprocess_get_identifier(process_)); }
  void send_signal(int signal) { g_subprocess_send_signal(process_, signal); }
  bool wait_exit(std::chrono::milliseconds timeout) { return pump_until([&] { return *exited_; }, timeout); }
  bool exited() const { return *exited_; }
  int exit_status() const { return g_subprocess_get_if_exited(process_) ? g_subprocess_get_exit_status(process_) : -1; }

 private:
  static void on_exit(GObject* source, GAsyncResult* result, gpointer data) {
    std::unique_ptr<std::shared_ptr<bool>> exited(static_cast<std::shared_ptr<bool>*>(data));
    g_subprocess_wait_finish(G_SUBPROCESS(source), result, nullptr);
    **exited = true;
  }

  GSubprocess* process_ = nullptr;
  std::shared_ptr<bool> exited_ = std::make_shared<bool>(false);
};

std::string geometry(const std::string& window) {
  const auto result = run_command({"xdotool", "getwindowgeometry", window});
  const auto at = result.out.find("Geometry: ");
  return at == std::string::npos ? result.out : result.out.substr(at + 10, result.out.find('\n', at) - at - 10);
}

// Asks the window to close the way a window manager does when the user clicks its close button:
// a WM_DELETE_WINDOW message.
void close_window(const std::string& window) {
  Display* display = XOpenDisplay(nullptr);
  ASSERT_NE(display, nullptr);
  XEvent event{};
  event.xclient.type = ClientMessage;
  event.xclient.window = std::stoul(window);
  event.xclient.message_type = XInternAtom(display, "WM_PROTOCOLS", False);
  event.xclient.format = 32;
  event.xclient.data.l[0] = static_cast<long>(XInternAtom(display, "WM_DELETE_WINDOW", False));
  event.xclient.data.l[1] = CurrentTime;
  XSendEvent(display, event.xclient.window, False, NoEventMask, &event);
  XCloseDisplay(display);
}

TEST(Launch, OpensAWindowPerConfigurationAndEndsWhenTheLastIsClosed) {
  LaunchedProgram program({"Launched first", "640", "480", "Launched second", "500.4", "300.6"});
  ASSERT_TRUE(program.started());
  const auto first = find_window_titled("Launched first");
  const auto second = find_window_titled("Launched second");
  ASSERT_NE(first, "") << "no window with the first title";
  ASSERT_NE(second, "") << "no window with the second title";
  EXPECT_EQ(geometry(first), "640x480");
  EXPECT_EQ(geometry(second), "500x301");

  close_window(first);
  EXPECT_FALSE(program.wait_exit(1s)) << "closing one of two windows ended the program";
  close_window(second);
  ASSERT_TRUE(program.wait_exit(10s)) << "closing the last window did not end the program";
  EXPECT_EQ(program.exit_status(), 0);
}

// However the program ends, its web processes end with it: asked to stop (SIGTERM, SIGINT, SIGHUP)
// it leaves as when its last window is closed, ending them, and killed outright (SIGKILL) it leaves
// them to notice. How long they outlive it is printed, not judged.
TEST(Launch, ItsWebProcessesEndWithIt) {
  const struct {
    const char* name;
    int signal;
    bool stops_by_itself;
  } cases[] = {
      {"SIGTERM", SIGTERM, true}, {"SIGINT", SIGINT, true}, {"SIGHUP", SIGHUP, true}, {"SIGKILL", SIGKILL, false}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    // A title of its own: the window of the case before may still be going away.
    const std::string title = std::string("Launched for ") + c.name;
    LaunchedProgram program({title, "400", "300"});
    ASSERT_TRUE(program.started());
    ASSERT_NE(find_window_titled(title), "");
    std::vector<int> web_processes;
    ASSERT_TRUE(pump_until(
        [&] {
          web_processes = child_processes("WebKitWebProces", program.pid());
          return !web_processes.empty();
        },
        20s))
        << "no web process";
    const auto sent = std::chrono::steady_clock::now();
    program.send_signal(c.signal);
    ASSERT_TRUE(program.wait_exit(10s));
    if (c.stops_by_itself) {
      EXPECT_EQ(program.exit_status(), 0) << "the program did not leave by itself";
    } else {
      EXPECT_EQ(program.exit_status(), -1);
    }
    const bool ended = pump_until(
        [&] {
          for (const int pid : web_processes) {
            if (process_runs(pid)) return false;
          }
          return true;
        },
        30s);
    EXPECT_TRUE(ended) << "the web process still runs 30 s after the program ended";
    std::printf("%s: the web process ended %.0f ms after the signal\n", c.name,
                std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - sent).count());
  }
}

}  // namespace
}  // namespace tagwright::gui_test
