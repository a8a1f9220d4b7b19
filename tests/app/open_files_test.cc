// Log files opened in the window: shown exactly as their text would be after a paste and Process,
// with the notice line and the title naming them, and every failure told without changing
// anything else.

#include "app/notices.h"
#include "app/open_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <chrono>
#include <cstdio>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/app.h"
#include "app/background_parse.h"
#include "app/desktop.h"
#include "app/large_paste.h"
#include "app/sample_messages.h"
#include "engine_log.h"
#include "parser/parse_messages.h"
#include "ui/test_renderer.h"

namespace tagwright::app {
namespace {

using namespace std::string_literals;

// A path of this test process's own: ctest runs test cases side by side.
std::string temp_path(const std::string& name) {
  return testing::TempDir() + "tagwright_log_files_" + std::to_string(getpid()) + "_" + name;
}

std::string write_file(const std::string& name, const std::string& content) {
  const std::string path = temp_path(name);
  std::ofstream(path, std::ios::binary) << content;
  return path;
}

// The window's App linked to a desktop that records the titles it is asked to show.
struct Window {
  std::shared_ptr<Desktop> desktop = std::make_shared<Desktop>();
  std::vector<std::string> titles;
  ui::TestRenderer r;

  Window() {
    desktop->show_title = [this](const std::string& title) { titles.push_back(title); };
    r.mount(app_on_desktop(desktop));
  }
  void open(std::vector<std::string> paths) {
    desktop->open(std::move(paths));
    EXPECT_TRUE(r.settle());
  }
  std::string notice() const {
    const ui::TestNode* line = r.query(".notice-line");
    return line == nullptr ? "" : line->text_content();
  }
  std::string title() const { return titles.empty() ? "" : titles.back(); }
  std::vector<const ui::TestNode*> rows() const { return r.query_all(".panel-timeline .tbl-row"); }
  std::string input() const { return r.get("textarea.fix-input").value(); }
  // What both panels show with row `i` selected.
  std::string panels_with_row(std::size_t i) {
    r.click(*rows().at(i));
    return r.get(".panels").text_content();
  }
};

// What the panels show for `text` pasted and processed: the reference an opened file must match.
struct Processed {
  ui::TestRenderer r{App};
  explicit Processed(const std::string& text) {
    r.input(r.get("textarea.fix-input"), text);
    r.click(r.get_by_text("Process"));
    EXPECT_TRUE(r.settle());
  }
  std::vector<const ui::TestNode*> rows() const { return r.query_all(".panel-timeline .tbl-row"); }
  std::string panels_with_row(std::size_t i) {
    r.click(*rows().at(i));
    return r.get(".panels").text_content();
  }
};

// Each case: the files' contents, cut out of one log at the given places.
struct Split {
  const char* what;
  std::string log;
  std::vector<std::size_t> cuts;
};

TEST(LogFiles, ShowTheirMessagesAsTheirTextProcessedAndNameTheFile) {
  const std::string soh = test_support::engine_log({.bytes = 20'000, .delimiter = '\x01'});
  const std::string crlf_prefixed = [] {
    std::string log = test_support::engine_log({.bytes = 20'000, .line_prefix = true, .seed = 7});
    std::string crlf;
    for (char c : log) {
      if (c == '\n') crlf.push_back('\r');
      crlf.push_back(c);
    }
    return crlf;
  }();
  const std::vector<Split> cases = {
      {"one file, SOH", soh, {}},
      {"one CRLF file with line prefixes", crlf_prefixed, {}},
      {"three files, cut inside messages", soh, {soh.size() / 3 + 5, 2 * soh.size() / 3 + 11}},
      {"a file ending inside a message", soh.substr(0, soh.size() - 20), {}},
  };
  for (const Split& each : cases) {
    SCOPED_TRACE(each.what);
    std::vector<std::string> paths;
    std::size_t from = 0;
    std::vector<std::size_t> ends = each.cuts;
    ends.push_back(each.log.size());
    for (std::size_t end : ends) {
      paths.push_back(write_file("part" + std::to_string(paths.size()) + ".log", each.log.substr(from, end - from)));
      from = end;
    }
    Window window;
    window.r.input(window.r.get("textarea.fix-input"), "typed before");
    window.open(paths);
    // A last message with nothing after its CheckSum shows once the file has been still a while.
    std::this_thread::sleep_for(std::chrono::milliseconds(1100));
    window.desktop->follow();
    ASSERT_TRUE(window.r.settle());

    Processed reference(each.log);
    const std::size_t count = parser::parse_messages(each.log).size();
    ASSERT_GT(count, 10u);
    ASSERT_EQ(window.rows().size(), reference.rows().size());
    for (std::size_t i : {std::size_t{0}, count / 2, count - 1}) {
      EXPECT_EQ(window.rows()[i]->text_content(), reference.rows()[i]->text_content()) << "row " << i;
      EXPECT_EQ(window.panels_with_row(i), reference.panels_with_row(i)) << "row " << i;
    }
    const std::string name = shown_file_name(paths);
    EXPECT_EQ(name, paths.size() == 1 ? "tagwright_log_files_" + std::to_string(getpid()) + "_part0.log"
                                      : "tagwright_log_files_" + std::to_string(getpid()) + "_part0.log + " +
                                            std::to_string(paths.size() - 1) + " more");
    EXPECT_EQ(window.notice(), opened_notice(name, each.log.size(), count));
    EXPECT_EQ(window.title(), name + " \u2014 Tagwright");
    EXPECT_EQ(window.input(), "typed before") << "the input keeps its own text";
  }
}

TEST(LogFiles, EscapeStopsReadingAndKeepsTheRowsReadSoFar) {
  // Large enough that reading it takes far longer than the key press right after the open.
  const std::string log = test_support::engine_log({.bytes = 64'000'000, .delimiter = '\x01'});
  const std::string path = write_file("stopped.log", log);
  const std::size_t whole = parser::parse_messages(log).size();
  Window window;
  const auto root = [&]() -> const ui::TestNode& { return window.r.get(".root"); };
  EXPECT_FALSE(window.r.key(root(), "Escape")) << "nothing to stop before a file is read";
  window.desktop->open({path});
  window.r.step();
  EXPECT_TRUE(window.r.key(root(), "Escape"));
  ASSERT_TRUE(window.r.settle());

  // The notice says where reading stopped, and the timeline holds as many rows as it counts:
  // fewer than the whole file's.
  const std::string notice = window.notice();
  const std::string start = "Stopped reading " + shown_file_name({path}) + " at ";
  ASSERT_EQ(notice.rfind(start, 0), 0u) << notice;
  const std::size_t colon = notice.rfind(": ");
  const std::size_t counted = std::stoul([&] {
    std::string digits;
    for (char c : notice.substr(colon + 2)) {
      if (c >= '0' && c <= '9') digits.push_back(c);
    }
    return digits;
  }());
  EXPECT_LT(counted, whole);
  EXPECT_EQ(window.r.get(".panel-timeline [aria-rowcount]").attr("aria-rowcount"), std::to_string(counted + 1));
  // Escape has nothing more to stop, and the file is not read further.
  EXPECT_FALSE(window.r.key(root(), "Escape"));
  window.desktop->follow();
  ASSERT_TRUE(window.r.settle());
  EXPECT_EQ(window.notice(), notice);
  std::remove(path.c_str());
}

TEST(LogFiles, AFileThatCannotBeShownIsNamedWithTheReasonAndNothingElseChanges) {
  const std::string good = write_file("good.log", test_support::engine_log({.bytes = 5'000}));
  const std::string empty = write_file("empty.log", "");
  const std::string prose_text = "no messages here\njust words, and no fields\n";
  const std::string prose = write_file("prose.txt", prose_text);
  const std::string missing = temp_path("missing.log");
  const std::string folder = temp_path("folder");
  ::mkdir(folder.c_str(), 0700);
  struct Case {
    std::vector<std::string> paths;
    std::string notice;
  };
  const std::vector<Case> cases = {
      {{missing}, unreadable_notice(missing, "No such file or directory")},
      {{folder}, unreadable_notice(folder, "Is a directory")},
      {{good, missing}, unreadable_notice(missing, "No such file or directory")},
      {{empty}, no_message_notice(shown_file_name({empty}), 0)},
      {{prose}, no_message_notice(shown_file_name({prose}), prose_text.size())},
  };
  for (const Case& each : cases) {
    SCOPED_TRACE(each.notice);
    Window window;
    window.open({good});
    window.r.click(*window.rows().at(2));
    const std::string panels = window.r.get(".panels").text_content();
    const std::string title = window.title();
    ASSERT_EQ(title, shown_file_name({good}) + " \u2014 Tagwright");

    EXPECT_FALSE(window.r.get(".notice-line").has_class("notice-error")) << "news in the error style";
    window.open(each.paths);
    EXPECT_EQ(window.notice(), each.notice);
    EXPECT_TRUE(window.r.get(".notice-line").has_class("notice-error"));
    EXPECT_EQ(window.r.get(".notice-line").attr("role"), "alert");
    EXPECT_EQ(window.r.get(".panels").text_content(), panels) << "the panels changed";
    EXPECT_EQ(window.title(), title);
  }
  ::rmdir(folder.c_str());
}

TEST(LogFiles, ProcessClearAndSampleDataReplaceTheFile) {
  const std::string good = write_file("replaced.log", test_support::engine_log({.bytes = 5'000}));
  for (const char* button : {"Clear", "Process", "Sample data"}) {
    SCOPED_TRACE(button);
    Window window;
    window.r.input(window.r.get("textarea.fix-input"), "8=FIX.4.4|35=0|49=A|56=B|10=000|");
    window.open({good});
    ASSERT_NE(window.notice(), "");
    window.r.click(window.r.get_by_text(button));
    ASSERT_TRUE(window.r.settle());
    EXPECT_EQ(window.notice(), "");
    EXPECT_EQ(window.title(), "Tagwright");
    const std::string shown = std::string(button) == "Clear"     ? ""
                              : std::string(button) == "Process" ? window.input()
                                                                 : sample_text();
    EXPECT_EQ(window.rows().size(), parser::parse_messages(shown).size());
  }
}

// Process reads the text box; with it empty, a log shown that did not come from it (a large paste,
// an opened file) stays, and the notice line says so. A log the text box gave goes as before.
TEST(LogFiles, ProcessWithTheTextBoxEmptyKeepsALogThatDidNotComeFromIt) {
  const std::string log = test_support::engine_log({.bytes = LARGE_PASTE_LENGTH + 1});
  const std::string path = write_file("kept.log", log);
  const struct {
    const char* what;
    std::function<void(Window&)> load;
    std::string kept_notice;  // empty: nothing is kept
  } cases[] = {
      {"an opened file", [&](Window& w) { w.open({path}); }, kept_log_notice(shown_file_name({path}))},
      {"a large paste", [&](Window& w) { w.r.paste(w.r.get("textarea.fix-input"), log); }, kept_log_notice("")},
      {"the sample", [](Window& w) { w.r.click(w.r.get_by_text("Sample data")); }, ""},
      {"a file, then the sample", [&](Window& w) {
         w.open({path});
         w.r.click(w.r.get_by_text("Sample data"));
       }, ""},
      {"a file, then its vocabulary changed", [&](Window& w) {
         w.open({path});
         w.desktop->set_vocabulary(dictionary::make_vocabulary(dictionary::DictionaryMode::standard));
       }, kept_log_notice(shown_file_name({path}))},
      {"a paste, then its vocabulary changed", [&](Window& w) {
         w.r.paste(w.r.get("textarea.fix-input"), log);
         ASSERT_TRUE(w.r.settle());
         w.desktop->set_vocabulary(dictionary::make_vocabulary(dictionary::DictionaryMode::standard));
       }, kept_log_notice("")},
  };
  for (const auto& each : cases) {
    SCOPED_TRACE(each.what);
    Window window;
    each.load(window);
    ASSERT_TRUE(window.r.settle());
    ASSERT_FALSE(window.rows().empty());
    const std::string panels = window.panels_with_row(1);
    const std::string title = window.title();
    // The text box emptied by hand: Process had nothing of its own to show.
    window.r.input(window.r.get("textarea.fix-input"), "");
    window.r.click(window.r.get_by_text("Process"));
    ASSERT_TRUE(window.r.settle());
    if (each.kept_notice.empty()) {
      EXPECT_TRUE(window.rows().empty());
      EXPECT_EQ(window.notice(), "");
      continue;
    }
    EXPECT_EQ(window.notice(), each.kept_notice);
    EXPECT_FALSE(window.r.get(".notice-line").has_class("notice-error"));
    EXPECT_EQ(window.r.get(".panels").text_content(), panels) << "the panels changed";
    EXPECT_EQ(window.title(), title);
    // Text in the box: Process shows it, as always.
    window.r.input(window.r.get("textarea.fix-input"), std::string(SAMPLE_MESSAGES[4]));
    window.r.click(window.r.get_by_text("Process"));
    ASSERT_TRUE(window.r.settle());
    EXPECT_EQ(window.rows().size(), 1u);
    EXPECT_EQ(window.notice(), "");
  }
}

TEST(NoticeTexts, SizesUnderATenthOfAMegabyteReadInKilobytesOrBytes) {
  const std::vector<std::pair<std::size_t, std::string>> cases = {
      {0, "0 bytes"},        {1, "1 byte"},         {999, "999 bytes"},      {1'000, "1 KB"},
      {12'345, "12 KB"},     {99'499, "99 KB"},     {100'000, "0.1 MB"},     {10'240'000, "10.2 MB"},
      {1'234'567'890, "1234.6 MB"},
  };
  for (const auto& [bytes, expected] : cases) EXPECT_EQ(data_size(bytes), expected) << bytes;
  // Every notice that gives a size says it so.
  EXPECT_EQ(opened_notice("a.log", 12'345, 40), "Opened a.log: 12 KB, 40 messages.");
  EXPECT_EQ(no_message_notice("a.log", 512), "No FIX message in a.log (512 bytes).");
  EXPECT_EQ(reading_notice("a.log", 50'000, 0.4), "Reading a.log, 50 KB \u2026 40 %");
  EXPECT_EQ(stopped_notice("a.log", 50'000, 0.4, 1'234), "Stopped reading a.log at 40 % of 50 KB: 1,234 messages.");
  EXPECT_EQ(restarted_notice("a.log", 2'000, 3),
            "a.log was truncated or replaced: read again from the start, 2 KB, 3 messages.");
  EXPECT_EQ(pasted_notice(1'500'000, 1), "Pasted 1.5 MB, 1 message: too large to edit, loaded directly.");
  EXPECT_EQ(loading_notice(80'000, 0.5), "Loading 80 KB \u2026 50 %");
}

TEST(NoticeTexts, StandardInputAndARedactedCopySayWhatTheyDid) {
  EXPECT_EQ(standard_input_notice(12'345, 40), "Reading standard input: 12 KB, 40 messages so far.");
  EXPECT_EQ(standard_input_ended_notice(1'500'000, 12'345), "Standard input ended: 1.5 MB, 12,345 messages.");
  EXPECT_EQ(redacted_copy_notice(0), "Copied as FIX: no value to hide.");
  EXPECT_EQ(redacted_copy_notice(1), "Copied as FIX with 1 value hidden as ***: its BodyLength and CheckSum no longer match.");
  EXPECT_EQ(redacted_copy_notice(3), "Copied as FIX with 3 values hidden as ***: its BodyLength and CheckSum no longer match.");
}

TEST(LogFiles, FilesAskedForBeforeTheWindowRenderedOpenOnceItHas) {
  const std::string good = write_file("early.log", test_support::engine_log({.bytes = 5'000}));
  auto desktop = std::make_shared<Desktop>();
  desktop->open({good});
  ui::TestRenderer r(app_on_desktop(desktop));
  ASSERT_TRUE(r.settle());
  EXPECT_TRUE(r.query_all(".panel-timeline .tbl-row").empty()) << "opened during the first render";
  desktop->open_pending();
  ASSERT_TRUE(r.settle());
  EXPECT_EQ(r.query_all(".panel-timeline .tbl-row").size(),
            parser::parse_messages(test_support::engine_log({.bytes = 5'000})).size());
}

void append_file(const std::string& path, const std::string& text) {
  std::ofstream(path, std::ios::binary | std::ios::app) << text;
}

// The timeline's rows, each row's text, to compare with what processing a text shows.
std::vector<std::string> row_texts(const std::vector<const ui::TestNode*>& rows) {
  std::vector<std::string> texts;
  for (const ui::TestNode* row : rows) texts.push_back(row->text_content());
  return texts;
}

TEST(LogFiles, AFollowedFileShowsWhatIsAppendedAndIsReadAgainWhenTruncatedOrReplaced) {
  const std::string first = test_support::engine_log({.bytes = 3'000, .delimiter = '\x01'});
  const std::string more = test_support::engine_log({.bytes = 2'000, .delimiter = '\x01', .seed = 5});
  const std::string path = write_file("followed.log", first);
  Window window;
  window.open({path});
  const std::string name = shown_file_name({path});
  ASSERT_EQ(window.rows().size(), parser::parse_messages(first).size());

  // Nothing changed: following changes nothing.
  window.desktop->follow();
  ASSERT_TRUE(window.r.settle());
  EXPECT_EQ(window.notice(), opened_notice(name, first.size(), parser::parse_messages(first).size()));

  // Appended, then still for a while: the new messages, the last one too, as the whole text gives.
  append_file(path, "\n" + more);
  window.desktop->follow();
  std::this_thread::sleep_for(std::chrono::milliseconds(1100));
  window.desktop->follow();
  ASSERT_TRUE(window.r.settle());
  EXPECT_EQ(row_texts(window.rows()), row_texts(Processed(first + "\n" + more).rows()));

  struct Change {
    const char* what;
    std::function<void()> make;
    std::string now;
  };
  const std::string shorter = test_support::engine_log({.bytes = 1'000, .delimiter = '\x01', .seed = 9});
  const std::string rotated = test_support::engine_log({.bytes = 1'500, .delimiter = '\x01', .seed = 11});
  const std::vector<Change> changes = {
      {"truncated", [&] { std::ofstream(path, std::ios::binary | std::ios::trunc) << shorter; }, shorter},
      {"replaced",
       [&] {
         std::ofstream(path + ".new", std::ios::binary) << rotated;
         ::rename((path + ".new").c_str(), path.c_str());
       },
       rotated},
  };
  for (const Change& change : changes) {
    SCOPED_TRACE(change.what);
    window.r.click(*window.rows().at(0));
    change.make();
    std::this_thread::sleep_for(std::chrono::milliseconds(1100));
    window.desktop->follow();
    window.desktop->follow();
    ASSERT_TRUE(window.r.settle());
    EXPECT_EQ(row_texts(window.rows()), row_texts(Processed(change.now).rows()));
    EXPECT_EQ(window.notice(), restarted_notice(name, change.now.size(), parser::parse_messages(change.now).size()));
    EXPECT_TRUE(window.r.query_all(".panel-timeline .row-selected").empty()) << "a row stayed selected";
    EXPECT_EQ(window.title(), name + " \u2014 Tagwright");
  }
  ::unlink(path.c_str());
}

// Rotated by rename: what was written to the renamed file after the rename is shown, then the new
// file's messages after it, as one log that goes on (nothing read again, the selection kept).
TEST(LogFiles, AFollowedFileRotatedByRenameIsReadToItsEndThenTheNewFile) {
  const std::string first = test_support::engine_log({.bytes = 3'000, .delimiter = '\x01'});
  const std::string late = test_support::engine_log({.bytes = 1'000, .delimiter = '\x01', .seed = 21});
  const std::string next = test_support::engine_log({.bytes = 1'500, .delimiter = '\x01', .seed = 22});
  const std::string path = write_file("rotated.log", first);
  Window window;
  window.open({path});
  const std::string name = shown_file_name({path});
  window.r.click(*window.rows().at(1));

  ASSERT_EQ(::rename(path.c_str(), (path + ".1").c_str()), 0);
  append_file(path + ".1", "\n" + late);  // the writer has not moved on yet
  std::ofstream(path, std::ios::binary) << next;
  // Seen renamed, then still for long enough: the new file is read after the old one.
  window.desktop->follow();
  ASSERT_TRUE(window.r.settle());
  std::this_thread::sleep_for(std::chrono::milliseconds(1100));
  window.desktop->follow();
  ASSERT_TRUE(window.r.settle());
  const std::string whole = first + "\n" + late + next;
  EXPECT_EQ(row_texts(window.rows()), row_texts(Processed(whole).rows()));
  EXPECT_EQ(window.notice(), opened_notice(name, whole.size(), parser::parse_messages(whole).size()));
  EXPECT_EQ(window.r.query_all(".panel-timeline .row-selected").size(), 1u) << "the selection was dropped";
  ::unlink(path.c_str());
  ::unlink((path + ".1").c_str());
}

// A message written in two parts with a pause between them: its row shows the first part while
// the file is still, then the whole message once the rest arrives, with no click to ask for it.
TEST(LogFiles, AFollowedRowShownWhileBeingWrittenShowsTheWholeMessageOnceItArrives) {
  const std::string first = "8=FIX.4.4|35=A|49=BUYER|56=SELLER|10=001|\n";
  const std::string part = "8=FIX.4.4|35=D|11=TH";
  const std::string rest = "IRDMSG|55=EURUSD|10=002|\n";
  const std::string path = write_file("followed_in_parts.log", first);
  Window window;
  window.open({path});
  ASSERT_EQ(window.rows().size(), 1u);

  append_file(path, part);
  window.desktop->follow();
  std::this_thread::sleep_for(std::chrono::milliseconds(1100));
  window.desktop->follow();
  ASSERT_TRUE(window.r.settle());
  EXPECT_EQ(row_texts(window.rows()), row_texts(Processed(first + part).rows())) << "shown while still";

  append_file(path, rest);
  window.desktop->follow();
  ASSERT_TRUE(window.r.settle());
  const std::vector<std::string> rows = row_texts(window.rows());
  EXPECT_EQ(rows, row_texts(Processed(first + part + rest).rows()));
  ASSERT_EQ(rows.size(), 2u);
  EXPECT_NE(rows[1].find("THIRDMSG"), std::string::npos) << rows[1];
}

// A FIFO opened in the window is shown while nothing has flowed yet, then gains the messages
// its writer sends.
TEST(LogFiles, AFifoIsShownAsItFlows) {
  const std::string path = temp_path("flowing.fifo");
  ASSERT_EQ(::mkfifo(path.c_str(), 0600), 0);
  Window window;
  window.open({path});
  const std::string name = shown_file_name({path});
  EXPECT_EQ(window.title(), name + " \u2014 Tagwright");
  const std::string log = test_support::engine_log({.bytes = 3'000, .delimiter = '\x01'}) + "\n";
  // Not blocking: with no reader left (the window let go of the FIFO), the open fails at once.
  const int writer = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
  ASSERT_GE(writer, 0) << "the window keeps the FIFO open";
  ASSERT_EQ(::write(writer, log.data(), log.size()), static_cast<ssize_t>(log.size()));
  ::close(writer);
  window.desktop->follow();
  ASSERT_TRUE(window.r.settle());
  EXPECT_EQ(row_texts(window.rows()), row_texts(Processed(log).rows()));
  EXPECT_EQ(window.notice(), opened_notice(name, log.size(), parser::parse_messages(log).size()));
  ::unlink(path.c_str());
}

// Standard input (a pipe here) as the log: its rows show as they flow, a message cut mid-way once
// its end comes, and the notice says whether it still flows; the rows are those of its text
// processed.
TEST(LogFiles, StandardInputIsShownAsItFlowsAndTheNoticeSaysWhenItEnds) {
  int ends[2];
  ASSERT_EQ(::pipe2(ends, O_CLOEXEC), 0);
  Window window;
  window.desktop->open_standard_input(ends[0]);
  const auto step_until = [&](const std::function<bool()>& done) {
    const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(10);
    while (!done() && std::chrono::steady_clock::now() < deadline) {
      window.r.step();
      std::this_thread::sleep_for(std::chrono::milliseconds(5));
    }
    return done();
  };
  ASSERT_TRUE(step_until([&] { return window.notice() == "Reading standard input: 0 bytes, 0 messages so far."; }))
      << window.notice();
  EXPECT_EQ(window.title(), "standard input \u2014 Tagwright");
  const std::string log = test_support::engine_log({.bytes = 3'000, .delimiter = '\x01'}) + "\n";
  const std::size_t whole = parser::parse_messages(log).size();
  // All but the last message, and the last one cut in two.
  const std::size_t cut = log.rfind("8=FIX") + 20;
  ASSERT_EQ(::write(ends[1], log.data(), cut), static_cast<ssize_t>(cut));
  ASSERT_TRUE(step_until([&] { return window.rows().size() == whole - 1; })) << window.rows().size();
  EXPECT_EQ(window.notice(), "Reading standard input: " + data_size(cut) + ", " + message_count(whole - 1) + " so far.");
  ASSERT_EQ(::write(ends[1], log.data() + cut, log.size() - cut), static_cast<ssize_t>(log.size() - cut));
  ::close(ends[1]);
  ASSERT_TRUE(window.r.settle());
  EXPECT_EQ(row_texts(window.rows()), row_texts(Processed(log).rows()));
  EXPECT_EQ(window.notice(), "Standard input ended: " + data_size(log.size()) + ", " + message_count(whole) + ".");
  ::close(ends[0]);
}

// The find bar's matches after a restart are those of the log read again, not rows of the one before.
TEST(LogFiles, TheFindBarSearchesAFollowedFileAgainWhenItIsReadAgain) {
  const std::string first = test_support::engine_log({.bytes = 3'000, .delimiter = '\x01'});
  const std::string rotated = test_support::engine_log({.bytes = 6'000, .delimiter = '\x01', .seed = 17});
  const std::string path = write_file("found.log", first);
  Window window;
  window.open({path});
  ASSERT_TRUE(window.r.key(window.r.body(), "Ctrl+F"));
  window.r.input(window.r.get(".find-input"), "35=D");
  ASSERT_TRUE(window.r.settle());
  auto new_orders = [](const std::string& log) {
    std::size_t count = 0;
    for (const parser::FixMessage& m : parser::parse_messages(log)) count += m.msg_type == "D";
    return count;
  };
  ASSERT_EQ(window.r.get(".find-status").text_content(), std::to_string(new_orders(first)) + " matches");
  ASSERT_NE(new_orders(first), new_orders(rotated));

  // Replaced: a new file is renamed onto the name.
  std::ofstream(path + ".new", std::ios::binary) << rotated;
  ::rename((path + ".new").c_str(), path.c_str());
  window.desktop->follow();
  ASSERT_TRUE(window.r.settle());
  EXPECT_EQ(window.r.get(".find-status").text_content(), std::to_string(new_orders(rotated)) + " matches");
  ::unlink(path.c_str());
}

// The file is read on another thread: its rows and notice change once that read is done, and a
// change that comes while one runs is read when it ends, not lost.
TEST(LogFiles, AFollowedFileIsReadOffTheWindowsThreadAndNoChangeIsLost) {
  const std::string first = test_support::engine_log({.bytes = 3'000, .delimiter = '\x01'});
  const std::string second = test_support::engine_log({.bytes = 2'000, .delimiter = '\x01', .seed = 5});
  const std::string third = test_support::engine_log({.bytes = 2'000, .delimiter = '\x01', .seed = 6});
  const std::string path = write_file("followed_twice.log", first);
  Window window;
  window.open({path});
  const std::string name = shown_file_name({path});

  append_file(path, "\n" + second + "\n");
  window.desktop->follow();
  // The read above has had time to take the file as it was; no frame has run since, so as far as
  // the window knows it is still under way: this change must be read after it.
  std::this_thread::sleep_for(std::chrono::milliseconds(200));
  append_file(path, third + "\n");
  window.desktop->follow();
  ASSERT_TRUE(window.r.settle());
  const std::string now = first + "\n" + second + "\n" + third + "\n";
  EXPECT_EQ(row_texts(window.rows()), row_texts(Processed(now).rows()));
  EXPECT_EQ(window.notice(), opened_notice(name, now.size(), parser::parse_messages(now).size()));
}

// A read of the followed file that ends after a later load replaced the file shows nothing.
TEST(LogFiles, AFollowReadThatEndsAfterTheFileWasReplacedShowsNothing) {
  const std::string other_log = test_support::engine_log({.bytes = 4'000, .seed = 3});
  const std::string other = write_file("other.log", other_log);
  const std::string other_notice =
      opened_notice(shown_file_name({other}), other_log.size(), parser::parse_messages(other_log).size());
  struct Case {
    const char* what;
    std::function<void(Window&)> replace;
    std::string notice;
  };
  const std::vector<Case> cases = {
      {"Clear", [](Window& w) { w.r.click(w.r.get_by_text("Clear")); }, ""},
      // With text in the box: Process with the box empty keeps the file.
      {"Process",
       [](Window& w) {
         w.r.input(w.r.get("textarea.fix-input"), std::string(SAMPLE_MESSAGES[0]));
         w.r.click(w.r.get_by_text("Process"));
       },
       ""},
      {"another file", [&](Window& w) { w.desktop->open({other}); }, other_notice},
  };
  for (const Case& each : cases) {
    SCOPED_TRACE(each.what);
    const std::string path = write_file("replaced_while_read.log", test_support::engine_log({.bytes = 3'000}));
    Window window;
    window.open({path});
    // Truncated and written again: the read after it starts the log again, a while's work.
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        << test_support::engine_log({.bytes = 8'000'000, .delimiter = '\x01', .seed = 4});
    window.desktop->follow();
    each.replace(window);
    ASSERT_TRUE(window.r.settle());
    EXPECT_EQ(window.notice(), each.notice);
    EXPECT_EQ(window.title(), each.notice.empty() ? "Tagwright" : shown_file_name({other}) + " \u2014 Tagwright");
    ::unlink(path.c_str());
  }
}

// A log replaced by a large one is read again with its progress on the notice line, as opening
// shows it, and Escape stops that reading and keeps what it read.
TEST(LogFiles, ALongReadAfterARestartShowsItsProgressAndEscapeStopsIt) {
  const std::string path = write_file("rotated_large.log", test_support::engine_log({.bytes = 3'000}));
  const std::string large = test_support::engine_log({.bytes = 64'000'000, .delimiter = '\x01', .seed = 8});
  Window window;
  window.open({path});
  window.r.click(*window.rows().at(1));
  const std::string name = shown_file_name({path});
  // Rotated: a new file, written whole, takes the name.
  const std::string next = write_file("rotated_large.next", large);
  ASSERT_EQ(::rename(next.c_str(), path.c_str()), 0);
  window.desktop->follow();
  const std::string reading = "Reading " + name + ", ";
  const auto give_up = std::chrono::steady_clock::now() + std::chrono::seconds(20);
  while (window.notice().rfind(reading, 0) != 0 && std::chrono::steady_clock::now() < give_up) window.r.step();
  ASSERT_EQ(window.notice().rfind(reading, 0), 0u) << window.notice();
  EXPECT_TRUE(window.r.query_all(".panel-timeline .row-selected").empty()) << "a row read before stayed selected";

  EXPECT_TRUE(window.r.key(window.r.get(".root"), "Escape"));
  ASSERT_TRUE(window.r.settle());
  const std::string notice = window.notice();
  ASSERT_EQ(notice.rfind("Stopped reading " + name + " at ", 0), 0u) << notice;
  EXPECT_EQ(notice.find(" at 100 %"), std::string::npos) << notice;
  const std::size_t shown = std::stoul(window.r.get(".panel-timeline [aria-rowcount]").attr("aria-rowcount").value()) - 1;
  EXPECT_LT(shown, parser::parse_messages(large).size());
  EXPECT_NE(notice.find(message_count(shown)), std::string::npos) << notice;
  // Nothing more to stop, and the file is no longer followed.
  EXPECT_FALSE(window.r.key(window.r.get(".root"), "Escape"));
  window.desktop->follow();
  ASSERT_TRUE(window.r.settle());
  EXPECT_EQ(window.notice(), notice);
  ::unlink(path.c_str());
}

// With " Skip heartbeats" checked, the rows a followed file gains are filtered as the whole log's
// are, and a log started again is filtered anew.
TEST(LogFiles, AFollowedFileSkipsTheHeartbeatsItGains) {
  const std::string first = test_support::engine_log({.bytes = 3'000, .delimiter = '\x01'});
  const std::string more = test_support::engine_log({.bytes = 3'000, .delimiter = '\x01', .seed = 12});
  const std::string restarted = test_support::engine_log({.bytes = 2'000, .delimiter = '\x01', .seed = 13});
  const std::string path = write_file("followed_skipping.log", first + "\n");
  auto skip_heartbeats = [](ui::TestRenderer& r) { r.change(r.get(".panel-timeline input[type=checkbox]"), true); };
  auto skipping = [&](const std::string& text) {
    Processed reference(text);
    const std::size_t all = reference.rows().size();
    skip_heartbeats(reference.r);
    EXPECT_LT(reference.rows().size(), all) << "no heartbeat to skip";
    return row_texts(reference.rows());
  };
  Window window;
  window.open({path});
  skip_heartbeats(window.r);
  ASSERT_EQ(row_texts(window.rows()), skipping(first + "\n"));

  struct Change {
    const char* what;
    std::function<void()> make;
    std::string now;
  };
  const std::vector<Change> changes = {
      {"appended", [&] { append_file(path, more + "\n"); }, first + "\n" + more + "\n"},
      {"truncated and written again",
       [&] { std::ofstream(path, std::ios::binary | std::ios::trunc) << restarted << "\n"; }, restarted + "\n"},
  };
  for (const Change& change : changes) {
    SCOPED_TRACE(change.what);
    change.make();
    window.desktop->follow();
    ASSERT_TRUE(window.r.settle());
    EXPECT_EQ(row_texts(window.rows()), skipping(change.now));
  }
}

TEST(LogFiles, CopyAsFixGivesTheSelectedMessagesFieldsJoinedBySoh) {
  Window window;
  EXPECT_EQ(window.desktop->selected_message_as_fix(), std::nullopt) << "nothing selected";
  const std::string log =
      "8=FIX.4.4|9=5|35=D|49=C|56=B|11=O1|54=1|38=5|55=IBM|10=000|\n"
      "8=FIX.4.4\x01" "9=5\x01" "35=8\x01" "49=B\x01" "58=a b c\x01" "10=000\x01\n"
      "8=FIX.4.4|9=5|35=8|49=B|58=x\0y|55=AFTER|10=000|"s;
  window.open({write_file("copy.log", log)});
  ASSERT_EQ(window.rows().size(), 3u);
  window.r.click(*window.rows()[0]);
  EXPECT_EQ(window.desktop->selected_message_as_fix(),
            "8=FIX.4.4\x01" "9=5\x01" "35=D\x01" "49=C\x01" "56=B\x01" "11=O1\x01" "54=1\x01" "38=5\x01"
            "55=IBM\x01" "10=000\x01");
  window.r.click(*window.rows()[1]);
  EXPECT_EQ(window.desktop->selected_message_as_fix(),
            "8=FIX.4.4\x01" "9=5\x01" "35=8\x01" "49=B\x01" "58=a b c\x01" "10=000\x01");
  // A NUL inside a value stays, and so does every field after it.
  window.r.click(*window.rows()[2]);
  EXPECT_EQ(window.desktop->selected_message_as_fix(),
            "8=FIX.4.4\x01" "9=5\x01" "35=8\x01" "49=B\x01" "58=x\0y\x01" "55=AFTER\x01" "10=000\x01"s);
}

}  // namespace
}  // namespace tagwright::app
