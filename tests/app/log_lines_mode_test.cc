// "Read log lines" in the window: the offer made only for logs whose lines plainly start with time
// stamps, and, once taken, each row with its receive time in the timeline and the detail panel.

#include "app/log_lines_mode.h"

#include <gtest/gtest.h>

#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "app/app.h"
#include "app/desktop.h"
#include "app/notices.h"
#include "app/open_files.h"
#include "app/preferences.h"
#include "engine_log.h"
#include "ui/test_renderer.h"

namespace tagwright::app {
namespace {

// A message as engines write it, its fields separated by `delimiter`.
std::string message(int seq, const std::string& delimiter = "\x01") {
  // SendingTime(52) takes its last seconds digit from seq % 10, so seq 1 gives
  // 20261215-08:59:51.000 and seq 7 gives 08:59:57.000. Rows with no receive time show these
  // times.
  const std::string d = delimiter;
  return "8=FIX.4.4" + d + "9=70" + d + "35=D" + d + "49=BUY" + d + "56=SELL" + d + "34=" + std::to_string(seq) + d +
         "52=20261215-08:59:5" + std::to_string(seq % 10) + ".000" + d + "11=ORD" + std::to_string(seq) + d +
         "10=000" + d;
}

// `count` lines, each `prefix(seq)` then a message.
template <typename Prefix>
std::string prefixed_log(int count, Prefix prefix, const std::string& delimiter = "\x01") {
  std::string log;
  for (int seq = 1; seq <= count; ++seq) log += prefix(seq) + message(seq, delimiter) + "\n";
  return log;
}

// The seq is appended after a fixed "0", so only seq 1 to 9 give a two-digit seconds field. Seq 1
// gives "20261215-09:00:01.446 : ".
std::string quickfix_prefix(int seq) { return "20261215-09:00:0" + std::to_string(seq) + ".446 : "; }

// A renderer mounted on App, with the steps these tests repeat: process a text, find the lines
// offer, read the notice and list the timeline rows.
struct Window {
  ui::TestRenderer r{App};

  // A settle that fails is recorded as a failure, but the test goes on.
  void process(const std::string& text) {
    r.input(r.get("textarea.fix-input"), text);
    r.click(r.get_by_text("Process"));
    EXPECT_TRUE(r.settle());
  }
  // Null while no offer to read by lines is shown. The tests use it both to check the offer and to
  // click it.
  const ui::TestNode* offer() const { return r.query("button.notice-offer[data-offer=lines]"); }
  std::string notice() const {
    const ui::TestNode* line = r.query(".notice-line");
    // A missing notice line reads as "", so a test can expect "" to mean no notice.
    return line == nullptr ? "" : line->text_content();
  }
  std::vector<const ui::TestNode*> rows() const { return r.query_all(".panel-timeline .tbl-row"); }
};

TEST(LogLinesOffer, IsMadeOnlyForLogsWhoseLinesPlainlyStartWithTimeStamps) {
  struct Case {
    const char* what;
    std::string log;
    bool offered;
  };
  // Offered: every line is stamped, in several stamp styles, from two lines up. Not offered: there
  // are no prefixes, or prefixes carry no time, or only one or two of five lines (or one of two)
  // are stamped.
  const std::vector<Case> cases = {
      {"QuickFIX-style file log", prefixed_log(4, quickfix_prefix, "^A"), true},
      {"Java logging", prefixed_log(4, [](int seq) {
         return "2026-12-15 09:00:0" + std::to_string(seq) + ",446 INFO [FIX.IN] ";
       }), true},
      {"ISO 8601 in brackets with an arrow", prefixed_log(4, [](int seq) {
         return "[2026-12-15T09:00:0" + std::to_string(seq) + ".446Z] <- ";
       }), true},
      {"generated engine log with prefixes", test_support::engine_log({.bytes = 20'000, .line_prefix = true}), true},
      {"two lines, both stamped", prefixed_log(2, quickfix_prefix), true},
      {"bare times of day", prefixed_log(5, [](int seq) { return "09:00:0" + std::to_string(seq) + ".5 "; }), true},
      {"SOH log", test_support::engine_log({.bytes = 20'000, .delimiter = '\x01'}), false},
      {"\"|\" log", test_support::engine_log({.bytes = 20'000}), false},
      {"text without prefixes", "hello\nthere is no message here\n", false},
      {"prefixes without time stamps", prefixed_log(5, [](int) { return "FIX.4.4:BUY->SELL: "; }), false},
      {"one stamped line of five", quickfix_prefix(1) + message(1) + "\n" + prefixed_log(4, [](int) { return ""; }),
       false},
      {"two stamped lines of five",
       prefixed_log(2, quickfix_prefix) + prefixed_log(3, [](int) { return "x "; }), false},
      {"one stamped line of two", quickfix_prefix(1) + message(1) + "\n" + message(2) + "\n", false},
  };
  for (const Case& each : cases) {
    SCOPED_TRACE(each.what);
    // A fresh Window for each case, so the offer state of one case is not seen by the next.
    Window w;
    w.process(each.log);
    EXPECT_EQ(w.offer() != nullptr, each.offered);
    if (w.offer() != nullptr) {
      // Whenever the offer shows, its label must be LOG_LINES_OFFER.
      EXPECT_EQ(w.offer()->text_content(), LOG_LINES_OFFER);
    }
  }
  // Sample data comes from its button, not through the text box, so it is checked outside the
  // table.
  Window sample;
  sample.r.click(sample.r.get_by_text("Sample data"));
  ASSERT_TRUE(sample.r.settle());
  EXPECT_EQ(sample.offer(), nullptr) << "sample data";
}

TEST(LogLinesOffer, TakenReadsTheLogByLinesWithReceiveTimesAndIsWithdrawn) {
  Window w;
  // Other output before, between and after the messages, and a prefix before the first.
  const std::string log = "20261215-09:00:00.000 : session starts\n" +
                          prefixed_log(3, [](int seq) { return "20261215-09:00:0" + std::to_string(seq) + ".446 IN "; }) +
                          "   at com.example.Engine.run(Engine.java:12)\n\n" +
                          prefixed_log(1, [](int) { return "[2026-12-15T09:00:05.123456Z] -> "; });
  w.process(log);
  // Read as today: a first row made of the prefix before the first message, SendingTimes shown.
  ASSERT_EQ(w.rows().size(), 5u);
  // Row 0 holds the text before the first message, so row 1 is message seq 1, shown by its
  // SendingTime.
  EXPECT_EQ(w.rows()[1]->children()[0]->text_content(), "08:59:51.000");
  ASSERT_NE(w.offer(), nullptr);

  // Taking the offer reads the same log again by lines and withdraws the offer.
  w.r.click(*w.offer());
  ASSERT_TRUE(w.r.settle());
  EXPECT_EQ(w.offer(), nullptr);
  const auto rows = w.rows();
  ASSERT_EQ(rows.size(), 4u) << "no row for the text before the first message";
  // The last stamp keeps its six fraction digits from the ISO prefix, 05.123456Z.
  const std::vector<std::string> times = {"09:00:01.446", "09:00:02.446", "09:00:03.446", "09:00:05.123456"};
  // The last message comes from a second prefixed_log call that restarts at seq 1, so its
  // SendingTime is again 08:59:51.000.
  const std::vector<std::string> sending = {"08:59:51.000", "08:59:52.000", "08:59:53.000", "08:59:51.000"};
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const ui::TestNode& time = *rows[i]->children()[0];
    EXPECT_EQ(time.text_content(), times[i]) << i;
    EXPECT_EQ(time.attr("title").value_or(""), "SendingTime " + sending[i]) << i;
  }
  // Lines that held no message get no row. Only their count reaches the notice.
  EXPECT_EQ(w.notice(), "2 other lines skipped");

  struct Detail {
    std::size_t row;
    std::string received;
  };
  // Row 0's prefix says "IN" and row 3's has the "->" arrow. The received line is expected to give
  // the direction as IN and OUT.
  for (const Detail& each : std::vector<Detail>{{0, "Received 09:00:01.446, IN"}, {3, "Received 09:00:05.123456, OUT"}}) {
    w.r.click(*w.rows()[each.row]);
    const ui::TestNode* line = w.r.query(".panel-detail .received-line");
    ASSERT_NE(line, nullptr);
    EXPECT_EQ(line->text_content(), each.received);
  }
  // The raw text is the message's own, without its prefix.
  w.r.click(w.r.get_by_text("Raw Text"));
  // Row 3 is still selected from the loop above, so this is the raw text of its message.
  const std::string raw = w.r.get(".panel-detail pre.raw-text").text_content();
  EXPECT_NE(raw.find("SendingTime(52) >> 20261215-08:59:51.000"), std::string::npos) << raw;
  EXPECT_EQ(raw.find("09:00:05"), std::string::npos) << raw;

  // From now on a log is read by lines at once, and no offer is made.
  w.process(prefixed_log(3, quickfix_prefix));
  // Once taken, the choice holds for this window: the next log is read by lines at once, with no
  // offer.
  EXPECT_EQ(w.offer(), nullptr);
  ASSERT_EQ(w.rows().size(), 3u);
  EXPECT_EQ(w.rows()[2]->children()[0]->text_content(), "09:00:03.446");
  EXPECT_EQ(w.notice(), "") << "no line skipped";
}

TEST(LogLines, ManySkippedLinesAreCountedWithThousands) {
  Window w;
  // Taking the offer on a small log first makes the second log, with its 1204 non-message lines,
  // be read by lines directly.
  w.process(prefixed_log(3, quickfix_prefix));
  w.r.click(*w.offer());
  ASSERT_TRUE(w.r.settle());
  std::string log = prefixed_log(3, quickfix_prefix);
  for (int i = 0; i < 1204; ++i) log += "DEBUG heartbeat timer tick " + std::to_string(i) + "\n";
  w.process(log);
  // The count is grouped in thousands, 1204 as "1,204".
  EXPECT_EQ(w.notice(), "1,204 other lines skipped");
  EXPECT_EQ(w.rows().size(), 3u);
}

TEST(LogLines, ARowWithoutAReceiveTimeShowsItsSendingTimeWithoutTooltip) {
  Window w;
  // message(7) has no prefix, so the fourth row has no receive time. It falls back to SendingTime
  // 08:59:57.000, since 7 % 10 = 7.
  w.process(prefixed_log(3, quickfix_prefix) + message(7) + "\n");
  w.r.click(*w.offer());
  ASSERT_TRUE(w.r.settle());
  ASSERT_EQ(w.rows().size(), 4u);
  const ui::TestNode& time = *w.rows()[3]->children()[0];
  EXPECT_EQ(time.text_content(), "08:59:57.000");
  // With no receive time there is nothing to put in the tooltip, so the title attribute is absent.
  EXPECT_FALSE(time.attr("title").has_value());
  w.r.click(*w.rows()[3]);
  EXPECT_EQ(w.r.query(".panel-detail .received-line"), nullptr);
}

TEST(LogLines, TheSessionViewMeasuresLatenciesBetweenReceiveTimes) {
  // Sent a second apart by their SendingTimes, received 4 ms apart.
  const std::string log =
      "20261215-09:00:00.000 : 8=FIX.4.4|9=1|35=D|49=BUY|56=SELL|34=1|52=20261215-08:59:50.000|11=ORD1|54=1|"
      "38=100|55=X|10=000|\n"
      "20261215-09:00:00.004 : 8=FIX.4.4|9=1|35=8|49=SELL|56=BUY|34=1|52=20261215-08:59:51.000|11=ORD1|37=O1|"
      "17=E1|150=0|39=0|10=000|\n";
  Window w;
  w.process(log);
  ASSERT_TRUE(w.r.key(w.r.body(), "Ctrl+I"));
  ASSERT_TRUE(w.r.settle());
  const auto slowest = [&] { return w.r.texts(".session-latency .session-slowest .session-link"); };
  // Before the offer is taken, latency comes from the SendingTimes 08:59:50.000 and 08:59:51.000:
  // 1000 ms.
  EXPECT_EQ(slowest(), std::vector<std::string>{"1000 ms"});
  w.r.click(*w.offer());
  ASSERT_TRUE(w.r.settle());
  // Read by lines, latency comes from the receive stamps 09:00:00.000 and 09:00:00.004: 4 ms.
  EXPECT_EQ(slowest(), std::vector<std::string>{"4 ms"});
}

TEST(LogLines, AnOpenedFileReadByLinesCountsItsMessagesAndOtherLinesAndFollowsThem) {
  // The path carries the process id, so parallel test runs each write their own file.
  const std::string path = testing::TempDir() + "tagwright_log_lines_" + std::to_string(getpid()) + ".log";
  const std::string log = "20261215-09:00:00.000 : engine starts\n" + prefixed_log(3, quickfix_prefix) +
                          "   at com.example.Engine.run(Engine.java:12)\n";
  std::ofstream(path, std::ios::binary) << log;
  auto desktop = std::make_shared<Desktop>();
  ui::TestRenderer r;
  r.mount(app_on_desktop(desktop));
  // The last message shows once the file has been still a while, as it may still be being written.
  const auto settle_still = [&] {
    ASSERT_TRUE(r.settle());
    std::this_thread::sleep_for(std::chrono::milliseconds(1100));
    desktop->follow();
    ASSERT_TRUE(r.settle());
  };
  desktop->open({path});
  settle_still();
  const ui::TestNode* offer = r.query("button.notice-offer[data-offer=lines]");
  ASSERT_NE(offer, nullptr);
  const std::string name = shown_file_name({path});
  // Read as it is, the notice counts 4, as the first row is made of the text before the first
  // message. By lines it counts 3, plus the two skipped lines.
  EXPECT_EQ(r.get(".notice-line").text_content(), opened_notice(name, log.size(), 4)) << "read as it is";
  r.click(*offer);
  ASSERT_TRUE(r.settle());
  EXPECT_EQ(r.get(".notice-line").text_content(), opened_notice(name, log.size(), 3) + " 2 other lines skipped.");
  auto rows = r.query_all(".panel-timeline .tbl-row");
  ASSERT_EQ(rows.size(), 3u);
  EXPECT_EQ(rows[0]->children()[0]->text_content(), "09:00:01.446");

  // Seq 4 with its own stamp, so the new fourth row shows receive time 09:00:04.446.
  const std::string more = "20261215-09:00:04.446 : " + message(4) + "\n";
  std::ofstream(path, std::ios::binary | std::ios::app) << more;
  settle_still();
  // After following the appended file, the notice is the plain opened notice with 4 messages.
  EXPECT_EQ(r.get(".notice-line").text_content(), opened_notice(name, log.size() + more.size(), 4));
  rows = r.query_all(".panel-timeline .tbl-row");
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(rows[3]->children()[0]->text_content(), "09:00:04.446");
  std::remove(path.c_str());
}

TEST(LogLinesPreference, TheReadingSectionTurnsItOnReadsTheShownLogAgainAndKeepsIt) {
  // A directory of this process's own. It is removed first so the first start finds nothing kept.
  const auto dir = std::filesystem::temp_directory_path() / ("tagwright-log-lines-" + std::to_string(getpid()));
  std::filesystem::remove_all(dir);
  // Where the choice is kept. read_dictionary_choice reads it back to check what was written.
  const auto kept = dir / "tagwright" / "dictionaries.json";
  const std::string log = "20261215-09:00:00.000 : engine starts\n" + prefixed_log(3, quickfix_prefix);
  struct Started {
    std::shared_ptr<Desktop> desktop = std::make_shared<Desktop>();
    ui::TestRenderer r;
    // Hands the kept vocabulary and preferences to the desktop before mounting, as a fresh start
    // of the app would. std::get throws if starting_dictionaries gives any other alternative.
    explicit Started(const std::filesystem::path& kept) {
      const StartingDictionaries start = std::get<StartingDictionaries>(starting_dictionaries({}, kept));
      desktop->set_starting_vocabulary(*start.vocabulary);
      desktop->set_starting_preferences(start.preferences);
      r.mount(app_on_desktop(desktop));
    }
    std::size_t process(const std::string& text) {
      r.input(r.get("textarea.fix-input"), text);
      r.click(r.get_by_text("Process"));
      EXPECT_TRUE(r.settle());
      return r.query_all(".panel-timeline .tbl-row").size();
    }
    const ui::TestNode& switch_() {
      // Ctrl+, opens the preferences, where the read-log-lines checkbox lives.
      r.key(r.get(".toolbar"), "Ctrl+,");
      return r.get(".preferences input.pref-option-read-log-lines");
    }
  };
  {
    // This window lives only in its block, so it is gone before the second start reads what it
    // kept.
    Started window(kept);
    EXPECT_EQ(window.process(log), 4u) << "read as it is: a row for the first prefix";
    ASSERT_NE(window.r.query("button.notice-offer[data-offer=lines]"), nullptr);
    EXPECT_FALSE(window.switch_().checked());
    // Turning the switch on reads the shown log again: 4 rows become 3 and the offer goes.
    window.r.change(window.switch_(), true);
    ASSERT_TRUE(window.r.settle());
    EXPECT_EQ(window.r.query_all(".panel-timeline .tbl-row").size(), 3u) << "the log shown read again by lines";
    EXPECT_EQ(window.r.query("button.notice-offer[data-offer=lines]"), nullptr);
    EXPECT_TRUE(read_dictionary_choice(kept).choice.read_log_lines);
  }
  Started again(kept);
  // The second start takes the kept choice and reads by lines at once.
  EXPECT_EQ(again.process(log), 3u);
  EXPECT_EQ(again.r.query("button.notice-offer[data-offer=lines]"), nullptr);
  EXPECT_TRUE(again.switch_().checked());
  // Turning it off reads the log as it is again (4 rows) and keeps false.
  again.r.change(again.switch_(), false);
  ASSERT_TRUE(again.r.settle());
  EXPECT_EQ(again.r.query_all(".panel-timeline .tbl-row").size(), 4u);
  EXPECT_FALSE(read_dictionary_choice(kept).choice.read_log_lines);
  // Removes the directory so the kept choice does not reach another run.
  std::filesystem::remove_all(dir);
}

}  // namespace
}  // namespace tagwright::app
