// A log file opened again in the real window, its index kept in the user's cache folder
// ($XDG_CACHE_HOME/tagwright/indexes, here under a temporary one): the same rows from the kept index, and the
// rows of the new content once the file changed; and the program keeping the index of the log it
// was given.

#include <gtest/gtest.h>

#include <gio/gio.h>
#include <stdlib.h>
#include <sys/stat.h>
#include <unistd.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "app/desktop.h"
#include "app/notices.h"
#include "app/open_files.h"
#include "app/preferences.h"
#include "desktop/desktop_window.h"
#include "engine_log.h"
#include "logstore/kept_index_folder.h"
#include "main_loop.h"
#include "parser/parse_messages.h"
#include "real_window.h"

namespace tagwright::gui_test {
namespace {

namespace fs = std::filesystem;
using nlohmann::json;

// A folder of this test process's own in the temporary folder, emptied first.
fs::path fresh_folder(const std::string& name) {
  const fs::path path = testing::TempDir() + "tagwright_kept_" + std::to_string(getpid()) + "_" + name;
  fs::remove_all(path);
  fs::create_directories(path);
  return path;
}

// The kept indexes in `folder`.
std::vector<fs::path> kept_files(const fs::path& folder) {
  std::vector<fs::path> files;
  if (!fs::exists(folder)) return files;
  for (const auto& entry : fs::directory_iterator(folder)) files.push_back(entry.path());
  return files;
}

std::uint64_t inode_of(const fs::path& path) {
  struct stat info {};
  return ::stat(path.c_str(), &info) == 0 ? static_cast<std::uint64_t>(info.st_ino) : 0;
}

// The application's window as the program opens it, its kept indexes in the user's cache folder
// as the program finds it from the environment.
struct AppWindow {
  std::shared_ptr<app::Desktop> desktop;
  RealWindow window;

  AppWindow() : desktop(linked_desktop()), window{app::app_on_desktop(desktop), {"Tagwright", {1280.0, 900.0}}} {
    desktop::link_window(window.host(), desktop);
  }
  static std::shared_ptr<app::Desktop> linked_desktop() {
    auto made = std::make_shared<app::Desktop>();
    app::PreferencesState preferences;
    preferences.kept_index_folder = logstore::user_kept_index_folder();
    made->set_starting_preferences(std::move(preferences));
    return made;
  }

  // Opens `path` and waits until the notice line says it was opened with the messages of `log`.
  bool open(const std::string& path, const std::string& log) {
    desktop::open_files(*desktop, {path});
    const std::string notice =
        app::opened_notice(app::shown_file_name({path}), log.size(), parser::parse_messages(log).size());
    return window.wait_for_text(".notice-line", notice, 30s);
  }
  // Clear: the file is closed and the timeline empty.
  bool close() {
    window.click("button.btn-clear");
    return window.wait_for("document.querySelector('.panel-timeline .tbl-row') === null");
  }
  // The first row's time and sender as the page shows them.
  std::pair<std::string, std::string> first_row() {
    const json cells = window.evaluate(
        "[...document.querySelector('.panel-timeline .tbl-row').children].map(c => c.textContent)");
    return {cells[0].get<std::string>(), cells[1].get<std::string>()};
  }
};

std::pair<std::string, std::string> first_message(const std::string& log) {
  const auto messages = parser::parse_messages(log);
  return {std::string(messages.at(0).time), std::string(messages.at(0).sender)};
}

TEST(KeptIndexWindow, ALogOpenedAgainShowsItsRowsFromItsKeptIndexAndANewContentOnceChanged) {
  const fs::path cache = fresh_folder("cache");
  ASSERT_EQ(::setenv("XDG_CACHE_HOME", cache.c_str(), 1), 0);
  const fs::path kept_folder = cache / "tagwright" / "indexes";
  const std::string log = test_support::engine_log({.bytes = 300'000, .delimiter = '\x01'});
  const std::string path = (fresh_folder("logs") / "engine.log").string();
  std::ofstream(path, std::ios::binary) << log;

  AppWindow app;
  ASSERT_TRUE(app.open(path, log)) << "first open";
  EXPECT_EQ(app.first_row(), first_message(log));
  // Kept once the rows are all shown.
  ASSERT_TRUE(pump_until([&] { return kept_files(kept_folder).size() == 1; }, 30s)) << "its index kept";
  const std::vector<fs::path> kept = kept_files(kept_folder);
  const std::uint64_t written = inode_of(kept.front());
  ASSERT_TRUE(app.close());

  ASSERT_TRUE(app.open(path, log)) << "opened again";
  EXPECT_EQ(app.first_row(), first_message(log));
  EXPECT_EQ(inode_of(kept.front()), written) << "read back, not written again";
  ASSERT_TRUE(app.close());

  // Another content in the same file: its rows, not the kept ones.
  const std::string changed = "8=FIX.4.4\x01" "9=40\x01" "35=D\x01" "49=CHANGED\x01" "56=EXCH_GW_A\x01" "10=000\x01\n" +
                              test_support::engine_log({.bytes = 250'000, .delimiter = '\x01', .seed = 9});
  ASSERT_NE(first_message(changed), first_message(log));
  std::ofstream(path, std::ios::binary | std::ios::trunc) << changed;
  ASSERT_TRUE(app.open(path, changed)) << "opened once changed";
  EXPECT_EQ(app.first_row(), first_message(changed));
  EXPECT_TRUE(pump_until([&] { return inode_of(kept.front()) != written; }, 30s)) << "written again for the new content";
  EXPECT_EQ(kept_files(kept_folder).size(), 1u);
  ::unsetenv("XDG_CACHE_HOME");
}

TEST(KeptIndexWindow, TheProgramKeepsTheIndexOfTheLogItIsGivenInTheUsersCache) {
  const fs::path cache = fresh_folder("program_cache");
  const std::string log = test_support::engine_log({.bytes = 50'000, .delimiter = '\x01'});
  const std::string path = (fresh_folder("program_logs") / "given.log").string();
  std::ofstream(path, std::ios::binary) << log;

  GSubprocessLauncher* launcher = g_subprocess_launcher_new(G_SUBPROCESS_FLAGS_NONE);
  g_subprocess_launcher_setenv(launcher, "XDG_CACHE_HOME", cache.c_str(), TRUE);
  GSubprocess* program = g_subprocess_launcher_spawn(launcher, nullptr, TAGWRIGHT_PATH, path.c_str(), nullptr);
  g_object_unref(launcher);
  ASSERT_NE(program, nullptr);
  EXPECT_NE(find_window_titled(app::window_title(app::shown_file_name({path})), 30s), "");
  EXPECT_TRUE(pump_until([&] { return kept_files(cache / "tagwright" / "indexes").size() == 1; }, 30s))
      << "no index kept in " << cache;
  g_subprocess_force_exit(program);
  g_subprocess_wait(program, nullptr, nullptr);
  g_object_unref(program);
}

}  // namespace
}  // namespace tagwright::gui_test
