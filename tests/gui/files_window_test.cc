// Log files in the real window: opened from the command line, with Ctrl+O through the desktop's
// file chooser driven by the keyboard, and by a real X drop; "Copy as FIX" with Ctrl+Shift+C and
// from the right-click menu, byte for byte through the X clipboard.

#include <gtest/gtest.h>

#include <gio/gio.h>
#include <stdio.h>
#include <unistd.h>

#include <fcntl.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <thread>

#include "app/desktop.h"
#include "app/background_parse.h"
#include "app/notices.h"
#include "app/open_files.h"
#include "app/preferences.h"
#include "app/sample_messages.h"
#include "desktop/desktop_window.h"
#include "format/shown_text.h"
#include "format/thousands.h"
#include "app/export_rows.h"
#include "engine_log.h"
#include "file_drag_source.h"
#include "parser/parse_messages.h"
#include "planted_rows.h"
#include "real_window.h"
#include "timeline_queries.h"
#include "ui/page_script.h"

namespace tagwright::gui_test {
namespace {

using nlohmann::json;

// A log file of this test process's own in the temporary folder.
std::string write_log(const std::string& name, const std::string& content) {
  const std::string path = testing::TempDir() + "tagwright_files_" + std::to_string(getpid()) + "_" + name;
  std::ofstream(path, std::ios::binary) << content;
  return path;
}

const std::string LOG = test_support::engine_log({.bytes = 30'000, .delimiter = '\x01', .line_prefix = true});

// The application's window as the program opens it: App linked with the desktop.
struct AppWindow {
  std::shared_ptr<app::Desktop> desktop;
  RealWindow window;

  // Started with the dictionaries `start` gives, as the program starts (built-in when none).
  explicit AppWindow(std::optional<app::StartingDictionaries> start = std::nullopt)
      : desktop(desktop_with(std::move(start))), window{app::app_on_desktop(desktop), {"Tagwright", {1280.0, 900.0}}} {
    desktop::link_window(window.host(), desktop);
  }
  static std::shared_ptr<app::Desktop> desktop_with(std::optional<app::StartingDictionaries> start) {
    auto made = std::make_shared<app::Desktop>();
    if (start) {
      made->set_starting_vocabulary(*start->vocabulary);
      made->set_starting_preferences(std::move(start->preferences));
    }
    return made;
  }

  std::string title() const { return gtk_window_get_title(window.window()); }
  // Waits until the notice line says the file at `path` holding `log` was opened.
  bool wait_opened(const std::string& path, const std::string& log) {
    const std::string notice =
        app::opened_notice(app::shown_file_name({path}), log.size(), parser::parse_messages(log).size());
    return window.wait_for_text(".notice-line", notice, 30s);
  }
  std::string notice() { return window.evaluate("document.querySelector('.notice-line')?.textContent ?? ''"); }
  // The first row's cells as the page shows them.
  json first_row() {
    return window.evaluate(
        "[...document.querySelector('.panel-timeline .tbl-row').children].map(c => c.textContent)");
  }
};

// The first message of `log` as the timeline shows its cells: time and sender.
std::pair<std::string, std::string> first_message(const std::string& log) {
  const auto messages = parser::parse_messages(log);
  return {std::string(messages.at(0).time), std::string(messages.at(0).sender)};
}

// A mapped toplevel of this process that is a file chooser, once one is.
GtkWindow* find_file_chooser() {
  GtkWindow* found = nullptr;
  GList* toplevels = gtk_window_list_toplevels();
  for (GList* each = toplevels; each != nullptr; each = each->next) {
    if (GTK_IS_FILE_CHOOSER_DIALOG(each->data) && gtk_widget_get_mapped(GTK_WIDGET(each->data))) {
      found = GTK_WINDOW(each->data);
    }
  }
  g_list_free(toplevels);
  return found;
}

// What "Copy as FIX" should put on the clipboard for `message`: its fields, each followed by SOH.
std::string as_fix(const parser::FixMessage& message) {
  std::string text;
  for (const auto& field : message.fields) text.append(field.tag).append("=").append(field.value).append("\x01");
  return text;
}

// The item of the open right-click menu with this label, once the menu is open.
GtkWidget* find_menu_item(const std::string& label) {
  GtkWidget* found = nullptr;
  GList* toplevels = gtk_window_list_toplevels();
  for (GList* each = toplevels; each != nullptr && found == nullptr; each = each->next) {
    GtkWidget* child = gtk_bin_get_child(GTK_BIN(each->data));
    if (child == nullptr || !GTK_IS_MENU(child) || !gtk_widget_get_mapped(child)) continue;
    GList* items = gtk_container_get_children(GTK_CONTAINER(child));
    for (GList* item = items; item != nullptr; item = item->next) {
      if (!GTK_IS_MENU_ITEM(item->data)) continue;
      const char* text = gtk_menu_item_get_label(GTK_MENU_ITEM(item->data));
      if (text != nullptr && label == text) found = GTK_WIDGET(item->data);
    }
    g_list_free(items);
  }
  g_list_free(toplevels);
  return found;
}

// A real click in the middle of a widget of this process.
void click_widget(GtkWidget* widget) {
  int x = 0;
  int y = 0;
  gdk_window_get_origin(gtk_widget_get_window(widget), &x, &y);
  GtkAllocation allocation;
  gtk_widget_get_allocation(widget, &allocation);
  if (!gtk_widget_get_has_window(widget)) {
    x += allocation.x;
    y += allocation.y;
  }
  const int scale = gtk_widget_get_scale_factor(widget);
  const auto result = run_command({"xdotool", "mousemove", std::to_string((x + allocation.width / 2) * scale),
                                   std::to_string((y + allocation.height / 2) * scale), "click", "1"});
  EXPECT_EQ(result.exit_status, 0) << result.err;
}

TEST(FilesWindow, AFileNamedOnTheCommandLineIsOpenedAndNamedInTheTitle) {
  const std::string path = write_log("argument.log", LOG);
  const std::string title = app::window_title(app::shown_file_name({path}));
  // The index the program keeps of the log goes to a cache folder of the test's, not the user's.
  GSubprocessLauncher* launcher = g_subprocess_launcher_new(G_SUBPROCESS_FLAGS_NONE);
  const std::string cache = testing::TempDir() + "tagwright_files_cache_" + std::to_string(getpid());
  g_subprocess_launcher_setenv(launcher, "XDG_CACHE_HOME", cache.c_str(), TRUE);
  GSubprocess* program = g_subprocess_launcher_spawn(launcher, nullptr, TAGWRIGHT_PATH, path.c_str(), nullptr);
  g_object_unref(launcher);
  ASSERT_NE(program, nullptr);
  EXPECT_NE(find_window_titled(title, 30s), "") << "no window titled " << title;
  g_subprocess_force_exit(program);
  g_subprocess_wait(program, nullptr, nullptr);
  g_object_unref(program);
}

TEST(FilesWindow, CtrlOOpensTheChosenFileAndTheInputKeepsItsText) {
  const std::string path = write_log("chosen.log", LOG);
  AppWindow app;
  app.window.click("textarea.fix-input");
  app.window.type("typed");
  ASSERT_TRUE(app.window.wait_for("document.querySelector('textarea.fix-input').value === 'typed'"));

  app.window.key("ctrl+o");
  ASSERT_TRUE(pump_until([] { return find_file_chooser() != nullptr; }, 20s)) << "no file chooser";
  // What a window manager does for a new dialog: it gets the keyboard.
  gtk_window_present(find_file_chooser());
  pump_for(300ms);
  // The chooser opens on the recent files once there are any (earlier tests add theirs), where a
  // typed location is not opened on Return: go to the home folder first, as a user would.
  app.window.key("alt+Home");
  pump_for(300ms);
  app.window.key("ctrl+l");
  pump_for(200ms);
  app.window.type(path);
  pump_for(200ms);
  app.window.key("Return");
  ASSERT_TRUE(app.wait_opened(path, LOG)) << "notice: " << app.notice();

  EXPECT_EQ(app.title(), app::shown_file_name({path}) + " \u2014 Tagwright");
  const auto [time, sender] = first_message(LOG);
  EXPECT_EQ(app.first_row()[0], time);
  EXPECT_EQ(app.first_row()[1], sender);
  EXPECT_EQ(app.window.property("textarea.fix-input", "value"), "typed");
  GFile* file = g_file_new_for_path(path.c_str());
  gchar* uri = g_file_get_uri(file);
  EXPECT_TRUE(gtk_recent_manager_has_item(gtk_recent_manager_get_default(), uri)) << "not among the recent files";
  g_free(uri);
  g_object_unref(file);

  // Clear closes the file.
  app.window.click("button.btn-clear");
  ASSERT_TRUE(app.window.wait_for("document.querySelector('.panel-timeline .tbl-row') === null"));
  EXPECT_EQ(app.title(), "Tagwright");
}

TEST(FilesWindow, AFileDroppedOnTheTextInputIsOpenedAndNotPutIntoIt) {
  const std::string path = write_log("dropped.log", LOG);
  AppWindow app;
  const json centre = app.window.evaluate(
      "(r => [r.left + r.width / 2, r.top + r.height / 2])"
      "(document.querySelector('textarea.fix-input').getBoundingClientRect())");
  GFile* file = g_file_new_for_path(path.c_str());
  gchar* uri = g_file_get_uri(file);
  FileDragSource source(uri);
  g_free(uri);
  g_object_unref(file);
  source.drag_to(app.window.screen_point(centre[0].get<double>(), centre[1].get<double>()));

  ASSERT_TRUE(app.wait_opened(path, LOG)) << "notice: " << app.notice();
  EXPECT_EQ(app.title(), app::shown_file_name({path}) + " \u2014 Tagwright");
  EXPECT_EQ(app.window.property("textarea.fix-input", "value"), "");
  EXPECT_EQ(app.window.evaluate("location.href"), "tagwright://app/");
}

TEST(FilesWindow, AMissingFileIsNamedOnTheNoticeLineAndTheWindowStaysAsItWas) {
  const std::string missing = testing::TempDir() + "tagwright_files_no_such.log";
  AppWindow app;
  app.window.click("button.btn-sample");
  ASSERT_TRUE(app.window.wait_for("document.querySelector('.panel-timeline .tbl-row') !== null"));
  const json rows = app.window.evaluate("document.querySelector('.panel-timeline').textContent");
  desktop::open_files(*app.desktop, {missing});
  ASSERT_TRUE(app.window.wait_for_text(".notice-line", app::unreadable_notice(missing, "No such file or directory")));
  EXPECT_EQ(app.window.evaluate("document.querySelector('.panel-timeline').textContent"), rows);
  EXPECT_EQ(app.title(), "Tagwright");
  // It reads as an error: red, as the find bar's errors, not as news.
  app.window.settle();
  EXPECT_EQ(app.window.property(".notice-line", "className"), "notice-line notice-error");
  EXPECT_EQ(app.window.evaluate("getComputedStyle(document.querySelector('.notice-line')).color"), "rgb(255, 85, 85)");
  EXPECT_TRUE(app.window.snapshot(testing::TempDir() + "tagwright_error_notice.png"));
}

void append_to(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary | std::ios::app) << text;
}

// A message whose sender names it, to find its row.
std::string numbered_message(int n) {
  return "8=FIX.4.4|9=40|35=D|49=FOLLOWED" + std::to_string(n) + "|56=EXCH_GW_A|11=F" + std::to_string(n) +
         "|10=000|\n";
}

// Scrolls the timeline to its end, as far as the rows the end brings in let it: true once it is there.
const std::string SCROLLED_TO_THE_END =
    "(b => { b.scrollTop = b.scrollHeight; return b.scrollTop + b.clientHeight >= b.scrollHeight - 1; })"
    "(document.querySelector('.panel-timeline .tbl-body'))";
const std::string AT_THE_END =
    "(b => b.scrollTop + b.clientHeight >= b.scrollHeight - 1)(document.querySelector('.panel-timeline .tbl-body'))";

// A log short enough to be rendered whole, but longer than the timeline is tall, follows its end
// as a long one does.
TEST(FilesWindow, AShortFollowedLogScrolledToItsEndShowsNewRows) {
  const std::string log = test_support::engine_log({.bytes = 12'000, .delimiter = '\x01', .seed = 5});
  const std::string path = write_log("short_followed.log", log);
  AppWindow app;
  desktop::open_files(*app.desktop, {path});
  ASSERT_TRUE(app.wait_opened(path, log));
  const std::size_t count = parser::parse_messages(log).size();
  ASSERT_LT(count, 300u) << "rendered whole";
  ASSERT_EQ(app.window.count(".panel-timeline .tbl-row"), static_cast<int>(count));
  ASSERT_TRUE(app.window.evaluate("(b => b.scrollHeight > b.clientHeight)"
                                  "(document.querySelector('.panel-timeline .tbl-body'))")
                  .get<bool>())
      << "longer than the timeline is tall";
  ASSERT_TRUE(app.window.wait_for(SCROLLED_TO_THE_END));
  app.window.settle();
  for (int n = 1; n <= 2; ++n) {
    append_to(path, numbered_message(n));
    ASSERT_TRUE(app.window.wait_for(row_in_view("FOLLOWED" + std::to_string(n)), 5s)) << "message " << n;
  }
}

// A message written in two parts with a pause: its row, shown with the first part while the file
// was still, shows the whole message once the rest arrives, without a click.
TEST(FilesWindow, AFollowedRowWrittenInTwoPartsShowsTheWholeMessageOnceItArrives) {
  const std::string first = numbered_message(1);
  const std::string path = write_log("two_parts.log", first);
  AppWindow app;
  desktop::open_files(*app.desktop, {path});
  ASSERT_TRUE(app.wait_opened(path, first));
  const std::string whole = "8=FIX.4.4|9=40|35=D|49=THIRDMSG|56=EXCH_GW_A|11=F3|10=000|\n";
  const std::size_t cut = whole.find("IRDMSG");
  append_to(path, whole.substr(0, cut));
  ASSERT_TRUE(app.window.wait_for(row_in_view("TH"), 5s)) << "shown while the file is still";
  append_to(path, whole.substr(cut));
  EXPECT_TRUE(app.window.wait_for(row_in_view("THIRDMSG"), 5s))
      << app.window.evaluate("[...document.querySelectorAll('.panel-timeline .tbl-row')].at(-1)?.textContent");
}

TEST(FilesWindow, AFollowedLogShowsNewRowsAtTheBottomAndMovesNothingWhenScrolledUp) {
  // Long enough for the timeline to be a windowed list, which follows its end.
  const std::string log = test_support::engine_log({.bytes = 200'000, .delimiter = '\x01'});
  const std::string path = write_log("followed.log", log);
  const std::string name = app::shown_file_name({path});
  AppWindow app;
  desktop::open_files(*app.desktop, {path});
  ASSERT_TRUE(app.wait_opened(path, log));

  // Scrolled to the bottom, the timeline keeps showing the newest row as messages are appended.
  ASSERT_TRUE(app.window.wait_for(SCROLLED_TO_THE_END));
  app.window.settle();
  ASSERT_TRUE(app.window.wait_for(AT_THE_END)) << "the list moved away from its end";
  std::size_t bytes = log.size();
  for (int n = 1; n <= 3; ++n) {
    append_to(path, numbered_message(n));
    bytes += numbered_message(n).size();
    ASSERT_TRUE(app.window.wait_for(row_in_view("FOLLOWED" + std::to_string(n)), 5s))
        << "message " << n << "; " << app.notice() << "; last row: "
        << app.window.evaluate("[...document.querySelectorAll('.panel-timeline .tbl-row')].at(-1)?.textContent");
  }
  const std::size_t count = parser::parse_messages(log).size() + 3;
  EXPECT_TRUE(app.window.wait_for_text(".notice-line", app::opened_notice(name, bytes, count))) << app.notice();

  // Scrolled up, what the user looks at stays where it is.
  app.window.evaluate("{ const b = document.querySelector('.panel-timeline .tbl-body'); b.scrollTop = 0; } null");
  ASSERT_TRUE(app.window.wait_for("document.querySelector('.panel-timeline .tbl-row').children[0].textContent === " +
                                  ui::js_template_literal(first_message(log).first)));
  app.window.settle();
  const json first = app.first_row();
  append_to(path, numbered_message(4));
  ASSERT_TRUE(app.window.wait_for("document.querySelector('.panel-timeline .tbl-row') !== null"));
  ASSERT_TRUE(app.window.wait_for("document.querySelector('.notice-line').textContent.includes(" +
                                  ui::js_template_literal(app::message_count(count + 1)) + ")", 5s))
      << app.notice();
  app.window.settle();
  EXPECT_EQ(app.window.evaluate("document.querySelector('.panel-timeline .tbl-body').scrollTop"), 0);
  EXPECT_EQ(app.first_row(), first);

  // Truncated, then replaced by a new file of the same name: read again from the start.
  const std::string shorter = test_support::engine_log({.bytes = 5'000, .delimiter = '\x01', .seed = 3});
  std::ofstream(path, std::ios::binary | std::ios::trunc) << shorter;
  ASSERT_TRUE(app.window.wait_for_text(
      ".notice-line", app::restarted_notice(name, shorter.size(), parser::parse_messages(shorter).size())))
      << app.notice();
  EXPECT_EQ(app.first_row()[1], first_message(shorter).second);

  // Replaced: a new file is renamed onto the name.
  const std::string rotated = numbered_message(10) + numbered_message(11);
  std::ofstream(path + ".new", std::ios::binary) << rotated;
  ASSERT_EQ(::rename((path + ".new").c_str(), path.c_str()), 0);
  ASSERT_TRUE(app.window.wait_for_text(".notice-line", app::restarted_notice(name, rotated.size(), 2)))
      << app.notice();
  EXPECT_EQ(app.window.count(".panel-timeline .tbl-row"), 2);
  EXPECT_EQ(app.first_row()[1], "FOLLOWED10");
  ::unlink(path.c_str());
}

TEST(FilesWindow, CopyAsFixPutsTheSelectedMessagesOwnTextOnTheClipboard) {
  const std::string path = write_log("copied.log", LOG);
  const auto messages = parser::parse_messages(LOG);
  AppWindow app;
  desktop::open_files(*app.desktop, {path});
  ASSERT_TRUE(app.wait_opened(path, LOG));
  app.window.click(".panel-timeline .tbl-row");
  ASSERT_TRUE(app.window.wait_for("document.querySelector('.panel-detail .tbl-row') !== null"));
  app.window.key("ctrl+shift+c");
  pump_for(200ms);
  EXPECT_EQ(app.window.read_clipboard(), as_fix(messages[0]));

  // The second row, from the right-click menu, which offers Open… too.
  app.window.click(".panel-timeline .tbl-row + .tbl-row");
  ASSERT_TRUE(app.window.wait_for("document.querySelector('.panel-timeline .tbl-row + .tbl-row')"
                                  ".getAttribute('aria-selected') === 'true'"));
  app.window.click(".panel-timeline .tbl-row + .tbl-row", 3);
  ASSERT_TRUE(pump_until([] { return find_menu_item("Copy as FIX") != nullptr; })) << "no Copy as FIX";
  EXPECT_NE(find_menu_item("Open\u2026"), nullptr);
  click_widget(find_menu_item("Copy as FIX"));
  pump_for(300ms);
  EXPECT_EQ(app.window.read_clipboard(), as_fix(messages[1]));
}

// A NUL inside a value: the page would drop it, so the tables show it as a mark; and "Copy as FIX"
// carries it and every field after it (a C string on the way to the clipboard stopped at it).
TEST(FilesWindow, ANulInAValueIsMarkedInTheTablesAndCopiedAsFixWithEveryFieldAfterIt) {
  const std::string nul_id("x\0y", 3);
  const std::string log = "8=FIX.4.4\x01" "9=5\x01" "35=D\x01" "49=C\x01" "56=B\x01" "11=" + nul_id +
                          "\x01" "55=AFTER\x01" "58=the end\x01" "10=000\x01\n";
  const std::string path = write_log("nul.log", log);
  const auto messages = parser::parse_messages(log);
  ASSERT_EQ(messages.size(), 1u);
  ASSERT_EQ(messages[0].client_order_id, nul_id);
  AppWindow app;
  desktop::open_files(*app.desktop, {path});
  ASSERT_TRUE(app.wait_opened(path, log));
  // The ClOrdID cell of the timeline, and the value of tag 11 in the detail table.
  EXPECT_EQ(app.first_row()[4], "xU+0000y");
  EXPECT_EQ(app.window.evaluate("[...document.querySelectorAll('.panel-timeline .tbl-row .format-mark')]"
                                ".map(m => m.textContent)"),
            json::array({"U+0000"}));
  app.window.click(".panel-timeline .tbl-row");
  ASSERT_TRUE(app.window.wait_for("document.querySelector('.panel-detail .tbl-row') !== null"));
  EXPECT_EQ(app.window.evaluate("[...document.querySelectorAll('.panel-detail .tbl-body .tbl-row')]"
                                ".filter(r => r.children[0].textContent === '11')"
                                ".map(r => [...r.querySelectorAll('.format-mark')].map(m => m.textContent))"),
            json::array({json::array({"U+0000"})}));

  app.window.set_clipboard("nothing copied yet");
  app.window.key("ctrl+shift+c");
  const std::string expected = "8=FIX.4.4\x01" "9=5\x01" "35=D\x01" "49=C\x01" "56=B\x01" "11=" + nul_id +
                               "\x01" "55=AFTER\x01" "58=the end\x01" "10=000\x01";
  std::string clipboard;
  EXPECT_TRUE(pump_until([&] { return (clipboard = app.window.read_clipboard()) == expected; }))
      << "the clipboard holds " << json(clipboard).dump() << ", expected " << json(expected).dump();
  // A reader asking for UTF-8 text by its MIME type gets the same bytes.
  const auto as_mime = run_command({"xclip", "-o", "-selection", "clipboard", "-target", "text/plain;charset=utf-8"});
  EXPECT_EQ(as_mime.out, expected) << as_mime.err;
}

// Whether the selected timeline row is the one whose sender is `sender`.
std::string selected_sender_is(const std::string& sender) {
  return "document.querySelector('.panel-timeline .tbl-row[aria-selected=\"true\"]')?.children[1].textContent === " +
         ui::js_template_literal(sender);
}

// A value of 20 MB: the page holds its first characters and the count of the others, in the
// timeline, the detail table and Raw Text; keys are answered at once (the times are printed, not
// judged); "Copy value" copies the whole value.
TEST(FilesWindow, AValueOfTwentyMegabytesIsShownCutAndTheWindowAnswersKeys) {
  const std::size_t length = 20'000'000;
  const std::string value = std::string(length - 1, 'x') + "Z";
  const std::string log = "8=FIX.4.4\x01" "9=5\x01" "35=0\x01" "49=FIRST\x01" "56=C\x01" "10=000\x01\n"
                          "8=FIX.4.4\x01" "9=5\x01" "35=8\x01" "49=LONG\x01" "56=C\x01" "58=" + value +
                          "\x01" "10=000\x01\n"
                          "8=FIX.4.4\x01" "9=5\x01" "35=0\x01" "49=LAST\x01" "56=C\x01" "10=000\x01\n";
  const std::string path = write_log("long_value.log", log);
  using Clock = std::chrono::steady_clock;
  const auto milliseconds = [](Clock::time_point from) {
    return std::chrono::duration<double, std::milli>(Clock::now() - from).count();
  };

  AppWindow app;
  auto started = Clock::now();
  desktop::open_files(*app.desktop, {path});
  ASSERT_TRUE(app.wait_opened(path, log));
  ASSERT_TRUE(app.window.settle(30s));
  std::printf("20 MB value: opened and painted in %.0f ms\n", milliseconds(started));
  app.window.click(".panel-timeline .tbl-row");
  ASSERT_TRUE(app.window.wait_for(selected_sender_is("FIRST")));

  // Down onto the long row, down off it and up again: each timed to the page showing it.
  const struct {
    const char* key;
    const char* sender;
  } steps[] = {{"Down", "LONG"}, {"Down", "LAST"}, {"Up", "LONG"}};
  for (const auto& step : steps) {
    started = Clock::now();
    app.window.key(step.key);
    ASSERT_TRUE(app.window.wait_for(selected_sender_is(step.sender), 30s)) << step.key;
    ASSERT_TRUE(app.window.settle(30s));
    std::printf("20 MB value: %s to %s answered in %.0f ms\n", step.key, step.sender, milliseconds(started));
  }

  const std::string shown = std::string(format::SHOWN_CHARACTERS, 'x');
  const std::string note = "\u2026 19,990,000 more characters";
  EXPECT_EQ(app.window.text(".panel-timeline .tbl-row[aria-selected=\"true\"] .cell-detail"), shown + note);
  EXPECT_EQ(app.window.text(".panel-detail .tbl-row .more-characters"), note);
  EXPECT_EQ(app.window.count(".panel-detail .copy-value-btn"), 1);
  // Nothing else of the value is anywhere in the page.
  const json page_length = app.window.evaluate("document.body.textContent.length");
  ASSERT_TRUE(page_length.is_number());
  EXPECT_LT(page_length.get<double>(), 4.0 * format::SHOWN_CHARACTERS);

  app.window.click(".panel-detail .copy-value-btn");
  pump_for(300ms);
  started = Clock::now();
  EXPECT_TRUE(app.window.read_clipboard() == value) << "Copy value does not copy the whole value";
  std::printf("20 MB value: read back from the clipboard in %.0f ms\n", milliseconds(started));

  app.window.click(".view-tabs .tab-btn + .tab-btn");
  ASSERT_TRUE(app.window.wait_for("document.querySelector('pre.raw-text') !== null"));
  const std::string raw = app.window.text("pre.raw-text");
  EXPECT_NE(raw.find("Text(58) >> " + shown + note + "\n"), std::string::npos);
  EXPECT_LT(raw.size(), format::SHOWN_CHARACTERS + 500);
  ::unlink(path.c_str());
}

// A message of 200 MB is read off the window's thread: while it is read, its timeline row says so,
// and so does the detail panel once it is selected; keys move the selection meanwhile (the times
// are printed, not judged). Once read, the row shows the value's first characters and the count
// of the others, and "Copy value" copies the whole value. The log lives in a folder of its own,
// removed after.
TEST(FilesWindow, AMessageOfTwoHundredMegabytesIsReadWhileTheWindowAnswersKeys) {
  constexpr std::size_t LENGTH = 200'000'000;
  const std::string reading = "Reading the message\u2026";
  char folder_pattern[] = "/tmp/tagwright_long_message_XXXXXX";
  ASSERT_NE(::mkdtemp(folder_pattern), nullptr);
  const std::string folder = folder_pattern;
  const struct RemovedAfter {
    std::string folder;
    ~RemovedAfter() { std::filesystem::remove_all(folder); }
  } removed_after{folder};
  const std::string path = folder + "/long.log";
  const std::string first = "8=FIX.4.4\x01" "9=5\x01" "35=0\x01" "49=FIRST\x01" "56=C\x01" "10=000\x01\n";
  const std::string last = "8=FIX.4.4\x01" "9=5\x01" "35=0\x01" "49=LAST\x01" "56=C\x01" "10=000\x01\n";
  {
    std::ofstream out(path, std::ios::binary);
    out << first << "8=FIX.4.4\x01" "9=5\x01" "35=8\x01" "49=LONG\x01" "56=C\x01" "58=";
    const std::string block(1'000'000, 'x');
    for (std::size_t i = 0; i < LENGTH / block.size(); ++i) out << block;
    out << "\x01" "10=000\x01\n" << last;
  }
  using Clock = std::chrono::steady_clock;
  const auto milliseconds = [](Clock::time_point from) {
    return std::chrono::duration<double, std::milli>(Clock::now() - from).count();
  };
  // The timeline's row of message `index` (the header is row 1 of the grid), and its Detail cell.
  const auto row = [](std::size_t index) {
    return ".panel-timeline .tbl-row[aria-rowindex=\"" + std::to_string(index + 2) + "\"]";
  };
  const auto selected_is = [&](std::size_t index) {
    return "document.querySelector('" + row(index) + "')?.getAttribute('aria-selected') === 'true'";
  };

  AppWindow app;
  desktop::open_files(*app.desktop, {path});
  ASSERT_TRUE(app.window.wait_for("document.querySelector('" + row(1) + " .cell-detail')?.textContent === " +
                                      ui::js_template_literal(reading),
                                  60s))
      << "the long row never showed that it was being read";
  app.window.click(row(1));
  ASSERT_TRUE(app.window.wait_for(selected_is(1)));
  const bool seen_reading = app.window.text(".panel-detail .empty-state") == reading;
  // Keys while it is read (or just after): each timed to the page showing the selection it made.
  const struct {
    const char* key;
    std::size_t selected;
  } steps[] = {{"Down", 2}, {"Up", 1}, {"Home", 0}, {"Down", 1}};
  for (const auto& step : steps) {
    const auto pressed = Clock::now();
    app.window.key(step.key);
    ASSERT_TRUE(app.window.wait_for(selected_is(step.selected), 30s)) << step.key;
    std::printf("200 MB message%s: %s answered in %.0f ms\n", seen_reading ? " being read" : "", step.key,
                milliseconds(pressed));
  }

  const std::string note = "\u2026 " + format::with_thousands(LENGTH - format::SHOWN_CHARACTERS) + " more characters";
  const std::string shown = std::string(format::SHOWN_CHARACTERS, 'x');
  ASSERT_TRUE(app.window.wait_for_text(row(1) + " .cell-detail", shown + note, 120s));
  EXPECT_EQ(app.window.text(row(1) + " > :nth-child(2)"), "LONG");
  ASSERT_TRUE(app.window.wait_for_text(".panel-detail .tbl-row .more-characters", note, 30s));
  EXPECT_EQ(app.window.count(".panel-detail .empty-state"), 0);

  app.window.click(".panel-detail .copy-value-btn");
  pump_for(300ms);
  const auto clipboard = run_command({"xclip", "-o", "-selection", "clipboard", "-target", "UTF8_STRING"}, {}, 120s);
  ASSERT_TRUE(clipboard.finished) << clipboard.err;
  EXPECT_EQ(clipboard.out.size(), LENGTH);
  EXPECT_EQ(clipboard.out.find_first_not_of('x'), std::string::npos) << "Copy value does not copy the whole value";
}

// A right click on a row selects it before the menu opens, so that "Copy as FIX" copies the row
// right-clicked, whichever row was selected before, or none.
TEST(FilesWindow, CopyAsFixFromTheMenuCopiesTheRowRightClicked) {
  const std::string path = write_log("right_clicked.log", LOG);
  const auto messages = parser::parse_messages(LOG);
  ASSERT_GE(messages.size(), 6u);
  AppWindow app;
  desktop::open_files(*app.desktop, {path});
  ASSERT_TRUE(app.wait_opened(path, LOG));
  // The timeline's row of message `index` (the header is row 1 of the grid).
  const auto row = [](std::size_t index) {
    return ".panel-timeline .tbl-row[aria-rowindex=\"" + std::to_string(index + 2) + "\"]";
  };
  const struct {
    std::optional<std::size_t> selected_before;
    std::size_t right_clicked;
  } cases[] = {{std::nullopt, 2}, {0, 4}, {5, 1}};
  for (const auto& c : cases) {
    SCOPED_TRACE("right-clicked row " + std::to_string(c.right_clicked));
    if (c.selected_before) {
      app.window.click(row(*c.selected_before));
      ASSERT_TRUE(app.window.wait_for("document.querySelector('" + row(*c.selected_before) +
                                      "').getAttribute('aria-selected') === 'true'"));
    }
    app.window.set_clipboard("nothing copied yet");
    app.window.click(row(c.right_clicked), 3);
    ASSERT_TRUE(pump_until([] { return find_menu_item("Copy as FIX") != nullptr; })) << "no Copy as FIX";
    // The selection is rendered by the page's next frame, which a loaded machine may draw after
    // the menu is up.
    EXPECT_TRUE(app.window.wait_for("document.querySelector('" + row(c.right_clicked) +
                                    "').getAttribute('aria-selected') === 'true'"));
    click_widget(find_menu_item("Copy as FIX"));
    // The item acts as the menu closes.
    ASSERT_TRUE(pump_until([] { return find_menu_item("Copy as FIX") == nullptr; }));
    pump_for(100ms);
    EXPECT_EQ(app.window.read_clipboard(), as_fix(messages[c.right_clicked]));
  }
}

// "Find…" in the right-click menu opens the find bar as Ctrl+F does, ready for typing; the bar
// is not in the page before.
TEST(FilesWindow, FindInTheRightClickMenuOpensTheFindBar) {
  AppWindow app;
  app.window.click("button.btn-sample");
  ASSERT_TRUE(app.window.wait_for("document.querySelectorAll('.panel-timeline .tbl-row').length === 15"));
  EXPECT_EQ(app.window.count(".find-bar"), 0);
  app.window.click(".panel-timeline .tbl-row", 3);
  ASSERT_TRUE(pump_until([] { return find_menu_item("Find\u2026") != nullptr; })) << "no Find…";
  click_widget(find_menu_item("Find\u2026"));
  ASSERT_TRUE(app.window.wait_for("document.activeElement === document.querySelector('.find-input')"));
  app.window.type("35=D");
  ASSERT_TRUE(app.window.wait_for_text(".find-status", "3 matches"));
}

// "Session summary…" in the right-click menu opens the session view as Ctrl+I does, over the log
// shown; it is not in the page before, and Escape takes it away.
TEST(FilesWindow, SessionSummaryInTheRightClickMenuOpensTheSessionView) {
  AppWindow app;
  app.window.click("button.btn-sample");
  ASSERT_TRUE(app.window.wait_for("document.querySelectorAll('.panel-timeline .tbl-row').length === 15"));
  EXPECT_EQ(app.window.count(".session-view"), 0);
  app.window.click(".panel-timeline .tbl-row", 3);
  ASSERT_TRUE(pump_until([] { return find_menu_item("Session summary\u2026") != nullptr; })) << "no Session summary…";
  click_widget(find_menu_item("Session summary\u2026"));
  ASSERT_TRUE(app.window.wait_for("document.querySelector('.session-view .session-part') !== null"));
  ASSERT_TRUE(app.window.wait_for("document.activeElement === document.querySelector('.session-view')"));
  app.window.key("Escape");
  ASSERT_TRUE(app.window.wait_for("document.querySelector('.session-view') === null"));
}

// Export: a log opened, a find with "Only matches", Ctrl+Shift+E, the save dialog answered from
// the keyboard (tags to add, a file name), and the file written holds the rows the timeline shows.
TEST(FilesWindow, CtrlShiftEExportsTheRowsShownToTheFileChosen) {
  const test_support::PlantedLog log = test_support::planted_log(120);
  const std::string path = write_log("export.log", log.text);
  const std::filesystem::path folder = testing::TempDir() + "tagwright_export_" + std::to_string(getpid());
  std::filesystem::remove_all(folder);
  std::filesystem::create_directories(folder);
  const std::string target = (folder / "rows.csv").string();
  AppWindow app;
  desktop::open_files(*app.desktop, {path});
  ASSERT_TRUE(app.window.wait_for_text(".notice-line",
                                       app::opened_notice(app::shown_file_name({path}), log.text.size(), log.messages),
                                       30s));
  app.window.key("ctrl+f");
  ASSERT_TRUE(app.window.wait_for("document.activeElement === document.querySelector('.find-input')"));
  app.window.type("1=KEEP");
  ASSERT_TRUE(app.window.wait_for("document.querySelector('.find-input').value === '1=KEEP'"));
  ASSERT_TRUE(app.window.wait_for_text(".find-status", std::to_string(log.kept.size() + log.kept_heartbeats) + " matches"));
  app.window.click(".find-bar input[type=checkbox]");
  app.window.click(".panel-timeline input[type=checkbox]");
  // The grid counts the rows shown, the windowed list's left-out ones too (and its header row).
  ASSERT_TRUE(app.window.wait_for("document.querySelector('.panel-timeline [role=grid]').getAttribute('aria-rowcount') === '" +
                                  std::to_string(log.kept.size() + 1) + "'"));

  app.window.key("ctrl+shift+e");
  ASSERT_TRUE(pump_until([] { return find_file_chooser() != nullptr; }, 20s)) << "no save dialog";
  gtk_window_present(find_file_chooser());
  pump_for(300ms);
  app.window.key("alt+t");
  pump_for(200ms);
  app.window.type("58 44");
  app.window.key("alt+n");
  pump_for(200ms);
  app.window.key("ctrl+a");
  app.window.type(target);
  pump_for(200ms);
  app.window.key("Return");
  ASSERT_TRUE(app.window.wait_for_text(".notice-line", app::exported_notice(log.kept.size(), target), 30s))
      << "notice: " << app.notice();

  std::ifstream in(target, std::ios::binary);
  const auto rows = test_support::read_csv(std::string(std::istreambuf_iterator<char>(in), {}));
  ASSERT_TRUE(rows) << "not RFC 4180";
  ASSERT_EQ(rows->size(), log.kept.size() + 1);
  EXPECT_EQ(rows->front().back(), "44");
  for (std::size_t i = 0; i < log.kept.size(); ++i) {
    const std::vector<std::string>& row = (*rows)[i + 1];
    ASSERT_EQ(row.size(), 9u);
    EXPECT_EQ(row[0], std::to_string(log.kept[i].position));
    EXPECT_EQ(row[5], log.kept[i].client_order_id);
    EXPECT_EQ(row[7], log.kept[i].text->cell);
    EXPECT_EQ(row[8], log.kept[i].price);
  }
  std::filesystem::remove_all(folder);
}

// The key label GTK shows beside a menu item, as "Ctrl+O"; empty when it shows none.
std::string shown_key(GtkWidget* item) {
  GtkWidget* label = gtk_bin_get_child(GTK_BIN(item));
  if (label != nullptr && !GTK_IS_ACCEL_LABEL(label) && GTK_IS_CONTAINER(label)) {
    GList* children = gtk_container_get_children(GTK_CONTAINER(label));
    label = nullptr;
    for (GList* each = children; each != nullptr; each = each->next) {
      if (GTK_IS_ACCEL_LABEL(each->data)) label = GTK_WIDGET(each->data);
    }
    g_list_free(children);
  }
  if (label == nullptr || !GTK_IS_ACCEL_LABEL(label)) return {};
  guint key = 0;
  GdkModifierType modifiers{};
  gtk_accel_label_get_accel(GTK_ACCEL_LABEL(label), &key, &modifiers);
  if (key == 0) return {};
  gchar* text = gtk_accelerator_get_label(key, modifiers);
  std::string shown = text;
  g_free(text);
  return shown;
}

// The right-click menu shows beside each of its items the key that does the same, as the program
// runs it: its window one of its application's.
TEST(FilesWindow, TheRightClickMenuShowsEachItemsKey) {
  std::unique_ptr<GtkApplication, decltype(&g_object_unref)> application(
      gtk_application_new("org.tagwright.MenuKeysTest", G_APPLICATION_NON_UNIQUE), g_object_unref);
  GError* error = nullptr;
  ASSERT_TRUE(g_application_register(G_APPLICATION(application.get()), nullptr, &error))
      << (error != nullptr ? error->message : "");
  auto desktop = std::make_shared<app::Desktop>();
  RealWindow window{app::app_on_desktop(desktop), {"Tagwright", {1280.0, 900.0}}};
  gtk_application_add_window(application.get(), window.window());
  desktop::link_window(window.host(), desktop);

  window.click("button.btn-sample");
  ASSERT_TRUE(window.wait_for("document.querySelectorAll('.panel-timeline .tbl-row').length === 15"));
  window.click(".panel-timeline .tbl-row", 3);
  ASSERT_TRUE(pump_until([] { return find_menu_item("Copy as FIX") != nullptr; })) << "no Copy as FIX";
  const std::pair<const char*, std::pair<guint, GdkModifierType>> items[] = {
      {"Open\u2026", {GDK_KEY_o, GDK_CONTROL_MASK}},
      {"Find\u2026", {GDK_KEY_f, GDK_CONTROL_MASK}},
      {"Preferences\u2026", {GDK_KEY_comma, GDK_CONTROL_MASK}},
      {"Session summary\u2026", {GDK_KEY_i, GDK_CONTROL_MASK}},
      {"Copy as FIX", {GDK_KEY_c, static_cast<GdkModifierType>(GDK_CONTROL_MASK | GDK_SHIFT_MASK)}},
      {"Export\u2026", {GDK_KEY_e, static_cast<GdkModifierType>(GDK_CONTROL_MASK | GDK_SHIFT_MASK)}},
  };
  for (const auto& [label, key] : items) {
    SCOPED_TRACE(label);
    GtkWidget* item = find_menu_item(label);
    ASSERT_NE(item, nullptr);
    gchar* expected = gtk_accelerator_get_label(key.first, key.second);
    EXPECT_EQ(shown_key(item), expected);
    g_free(expected);
  }
  const std::string shot = testing::TempDir() + "tagwright_menu_keys.png";
  run_command({"import", "-window", "root", shot});
  gtk_menu_shell_cancel(GTK_MENU_SHELL(gtk_widget_get_parent(find_menu_item("Open\u2026"))));
  ASSERT_TRUE(pump_until([] { return find_menu_item("Open\u2026") == nullptr; }));
  // The keys still do what they did: Ctrl+F opens the find bar, Ctrl+Shift+C copies the row.
  window.click(".panel-timeline .tbl-row");
  window.key("ctrl+f");
  ASSERT_TRUE(window.wait_for("document.activeElement === document.querySelector('.find-input')"));
  window.set_clipboard("nothing copied yet");
  window.click(".panel-timeline .tbl-row");
  window.key("ctrl+shift+c");
  pump_for(200ms);
  EXPECT_EQ(window.read_clipboard(), as_fix(parser::parse_messages(app::sample_text())[0]));
  gtk_application_remove_window(application.get(), window.window());
}

// The preferences: Ctrl+, opens them, choosing the standard dictionaries names the shown
// message's fields at once, the choice is kept for the next start, and "Preferences…" in the
// right-click menu opens them too. Before any of it the window is as it always was.
TEST(PreferencesWindow, ChoosingTheStandardDictionariesNamesFieldsAtOnceAndSurvivesARestart) {
  const std::filesystem::path kept =
      std::filesystem::path(testing::TempDir()) / ("tagwright_prefs_" + std::to_string(getpid())) / "dictionaries.json";
  std::filesystem::remove_all(kept.parent_path());
  const std::string logon =
      "8=FIXT.1.1|9=70|35=A|49=BROKER|56=VENUE|34=1|52=20261215-09:30:00|98=0|108=30|1137=9|10=000|";
  const auto start = [&] { return std::get<app::StartingDictionaries>(app::starting_dictionaries({}, kept)); };
  const auto name_of_1137 = [](AppWindow& app) {
    return app.window.evaluate(
               "[...document.querySelectorAll('.panel-detail .tbl-body .tbl-row')].map(r => r.children)"
               ".filter(c => c[0].textContent === '1137').map(c => c[1].textContent).join()")
        .get<std::string>();
  };
  // Pasted, as a user brings a log: typing a long line with synthetic keys may lose keys on a busy machine.
  const auto show_logon = [&](AppWindow& app) {
    ASSERT_TRUE(app.window.paste_into_input(logon));
    app.window.click("button.btn-process");
    ASSERT_TRUE(app.window.wait_for("document.querySelector('.panel-timeline .tbl-row') !== null"));
    app.window.click(".panel-timeline .tbl-row");
    ASSERT_TRUE(app.window.wait_for("[...document.querySelectorAll('.panel-detail .tbl-body .tbl-row')]"
                                    ".some(r => r.children[0].textContent === '1137')"));
  };
  {
    AppWindow app(start());
    show_logon(app);
    EXPECT_EQ(name_of_1137(app), "Unknown");
    EXPECT_EQ(app.window.count(".preferences"), 0);

    app.window.key("ctrl+comma");
    ASSERT_TRUE(app.window.wait_for("document.activeElement === document.querySelector('.preferences')"));
    EXPECT_EQ(app.window.evaluate("[...document.querySelectorAll('.pref-mode input')].map(i => i.checked)"),
              json({true, false, false}));
    app.window.click(".pref-mode:nth-child(2) input");
    ASSERT_TRUE(app.window.wait_for(
        "[...document.querySelectorAll('.panel-detail .tbl-body .tbl-row')].some(r => r.children[1].textContent === "
        "'DefaultApplVerID')"));
    EXPECT_EQ(name_of_1137(app), "DefaultApplVerID");
    app.window.snapshot(testing::TempDir() + "tagwright_preferences.png");
    app.window.key("Escape");
    ASSERT_TRUE(app.window.wait_for("document.querySelector('.preferences') === null"));
  }
  // The next start: the kept choice names the fields, and the right-click menu opens the
  // preferences with it chosen.
  AppWindow again(start());
  show_logon(again);
  EXPECT_EQ(name_of_1137(again), "DefaultApplVerID");
  again.window.click(".panel-timeline .tbl-row", 3);
  ASSERT_TRUE(pump_until([] { return find_menu_item("Preferences\u2026") != nullptr; })) << "no Preferences…";
  click_widget(find_menu_item("Preferences\u2026"));
  ASSERT_TRUE(again.window.wait_for("document.querySelector('.preferences') !== null"));
  EXPECT_EQ(again.window.evaluate("[...document.querySelectorAll('.pref-mode input')].map(i => i.checked)"),
            json({false, true, false}));
  std::filesystem::remove_all(kept.parent_path());
}

// A message of the slow writer below: its sender names it.
std::string written_message(int n) {
  return "8=FIX.4.4\x01" "9=40\x01" "35=D\x01" "49=WRITER" + std::to_string(n) +
         "\x01" "56=EXCH_GW_A\x01" "10=000\x01\n";
}

// Standard input as `tagwright -` reads it, fed by a slow writer: a message every 200 to 300 ms,
// every third written in two parts with a pause inside its sender. The rows appear one by one and
// never one for a message cut mid-way; the notice says the input is being read, then that it
// ended, with the count of what was written.
TEST(StandardInputWindow, ASlowWritersMessagesAppearOneByOneAndTheNoticeSaysWhenItEnds) {
  int ends[2];
  ASSERT_EQ(::pipe2(ends, O_CLOEXEC), 0);
  AppWindow app;
  app.desktop->open_standard_input(ends[0]);
  constexpr int COUNT = 8;
  ASSERT_TRUE(app.window.wait_for_text(".notice-line", "Reading standard input: 0 bytes, 0 messages so far.", 10s))
      << app.notice();
  EXPECT_EQ(app.title(), "standard input \u2014 Tagwright");

  // The messages whose every byte is in the pipe, or about to be: no more rows than that may show.
  std::atomic<int> whole = 0;
  std::atomic<bool> closed = false;
  std::size_t written = 0;
  std::thread writer([&] {
    for (int n = 1; n <= COUNT; ++n) {
      std::this_thread::sleep_for(n % 2 == 0 ? 300ms : 200ms);
      const std::string message = written_message(n);
      std::size_t at = 0;
      if (n % 3 == 0) {
        at = message.find("WRITER") + 3;
        EXPECT_EQ(::write(ends[1], message.data(), at), static_cast<ssize_t>(at));
        std::this_thread::sleep_for(150ms);
      }
      whole = n;
      EXPECT_EQ(::write(ends[1], message.data() + at, message.size() - at), static_cast<ssize_t>(message.size() - at));
      written += message.size();
    }
    ::close(ends[1]);
    closed = true;
  });
  std::set<int> counts_seen;
  int most_beyond_whole = 0;
  bool told_reading = false;
  const bool ended = pump_until(
      [&] {
        const int shown_whole = whole;
        const int rows = app.window.count(".panel-timeline .tbl-row");
        counts_seen.insert(rows);
        most_beyond_whole = std::max(most_beyond_whole, rows - shown_whole);
        const std::string notice = app.notice();
        told_reading = told_reading || (rows > 0 && notice.starts_with("Reading standard input: ") &&
                                        notice.ends_with(" messages so far."));
        return closed && notice.starts_with("Standard input ended");
      },
      30s);
  writer.join();
  ASSERT_TRUE(ended) << app.notice();
  EXPECT_EQ(most_beyond_whole, 0) << "a row showed for a message cut mid-way";
  EXPECT_TRUE(told_reading);
  // One by one: nearly every count from 1 to COUNT was shown on the way (a busy machine may show
  // two rows in one frame now and then).
  int steps = 0;
  for (int count = 1; count <= COUNT; ++count) steps += counts_seen.count(count) != 0 ? 1 : 0;
  EXPECT_GE(steps, COUNT - 2) << "rows came in bunches";
  ASSERT_LT(written, 1'000u);
  EXPECT_EQ(app.notice(), "Standard input ended: " + std::to_string(written) + " bytes, 8 messages.");
  const json senders =
      app.window.evaluate("[...document.querySelectorAll('.panel-timeline .tbl-row')].map(r => r.children[1].textContent)");
  json expected = json::array();
  for (int n = 1; n <= COUNT; ++n) expected.push_back("WRITER" + std::to_string(n));
  EXPECT_EQ(senders, expected);
  ::close(ends[0]);
}

// The program given "-" reads its standard input: its window is named after it.
TEST(StandardInputWindow, TheProgramGivenADashReadsItsStandardInput) {
  GError* error = nullptr;
  GSubprocess* program =
      g_subprocess_new(G_SUBPROCESS_FLAGS_STDIN_PIPE, &error, TAGWRIGHT_PATH, "-", nullptr);
  ASSERT_NE(program, nullptr) << (error != nullptr ? error->message : "");
  const std::string message = written_message(1);
  GOutputStream* input = g_subprocess_get_stdin_pipe(program);
  EXPECT_TRUE(g_output_stream_write_all(input, message.data(), message.size(), nullptr, nullptr, nullptr));
  EXPECT_NE(find_window_titled("standard input \u2014 Tagwright", 30s), "");
  g_subprocess_force_exit(program);
  g_subprocess_wait(program, nullptr, nullptr);
  g_object_unref(program);
}

// "Copy as FIX (redacted)" from the right-click menu: the secret values and those of the tags typed
// in Preferences become ***, every other byte is the message's; the notice says the message no
// longer adds up.
TEST(FilesWindow, CopyAsFixRedactedHidesTheSecretsAndTheChosenTags) {
  const std::string log =
      "8=FIX.4.4|9=80|35=A|49=CLIENT|56=BROKER|553=alice|554=hunter2|58=a=b|1128=9|55=IBM|10=123|\n";
  const std::string path = write_log("redacted.log", log);
  AppWindow app;
  desktop::open_files(*app.desktop, {path});
  ASSERT_TRUE(app.wait_opened(path, log));
  app.window.key("ctrl+comma");
  ASSERT_TRUE(app.window.wait_for("document.querySelector('input.pref-redacted-tags') !== null"));
  app.window.click("input.pref-redacted-tags");
  app.window.type("58 x");
  ASSERT_TRUE(app.window.wait_for_text(".pref-redacted-error", "'x' is not a tag number: type numbers such as 1128 58."));
  app.window.key("BackSpace");
  app.window.key("BackSpace");
  ASSERT_TRUE(app.window.wait_for("document.querySelector('.pref-redacted-error') === null"));
  app.window.key("Escape");
  ASSERT_TRUE(app.window.wait_for("document.querySelector('.preferences') === null"));

  app.window.click(".panel-timeline .tbl-row");
  app.window.set_clipboard("nothing copied yet");
  app.window.click(".panel-timeline .tbl-row", 3);
  ASSERT_TRUE(pump_until([] { return find_menu_item("Copy as FIX (redacted)") != nullptr; })) << "no such item";
  click_widget(find_menu_item("Copy as FIX (redacted)"));
  const std::string expected = "8=FIX.4.4\x01" "9=80\x01" "35=A\x01" "49=CLIENT\x01" "56=BROKER\x01" "553=***\x01"
                               "554=***\x01" "58=***\x01" "1128=9\x01" "55=IBM\x01" "10=123\x01";
  std::string clipboard;
  EXPECT_TRUE(pump_until([&] { return (clipboard = app.window.read_clipboard()) == expected; }))
      << "the clipboard holds " << json(clipboard).dump();
  EXPECT_EQ(app.notice(), "Copied as FIX with 3 values hidden as ***: its BodyLength and CheckSum no longer match.");
}

}  // namespace
}  // namespace tagwright::gui_test
