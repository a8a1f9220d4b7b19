// A log written a line per message with a receive-time prefix, opened in the real window with the
// default preferences: the notice line offers to read it by lines, and one click shows each row
// with its receive time, without the row that the first prefix made.

#include <gtest/gtest.h>

#include <unistd.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <string>

#include "app/app.h"
#include "app/desktop.h"
#include "app/log_lines_mode.h"
#include "app/notices.h"
#include "app/open_files.h"
#include "desktop/desktop_window.h"
#include "real_window.h"

namespace tagwright::gui_test {
namespace {

constexpr int MESSAGES = 40;

// A QuickFIX-style file log: "20261215-09:00:SS.mmm : 8=FIX.4.4<SOH>…" a line each, the
// receive time one second per row after 09:00:00 and the SendingTime a minute before it.
std::string quickfix_log() {
  std::string log;
  for (int row = 0; row < MESSAGES; ++row) {
    char time[16];
    std::snprintf(time, sizeof time, "%02d.%03d", row % 60, 446 + row);
    log += std::string("20261215-09:00:") + time + " : 8=FIX.4.4\x01" "9=70\x01" "35=8\x01" "49=SELL\x01" "56=BUY\x01" +
           "52=20261215-08:59:" + time + "\x01" "11=ORD" + std::to_string(row) + "\x01" "10=000\x01\n";
  }
  return log;
}

TEST(LogLinesWindow, TheOfferTakenShowsReceiveTimesAndNoRowForTheFirstPrefix) {
  const std::string log = quickfix_log();
  const std::string path = testing::TempDir() + "tagwright_lines_" + std::to_string(getpid()) + ".log";
  std::ofstream(path, std::ios::binary) << log;
  auto desktop = std::make_shared<app::Desktop>();
  RealWindow window{app::app_on_desktop(desktop), {"Tagwright", {1280.0, 900.0}}};
  desktop::link_window(window.host(), desktop);
  desktop::open_files(*desktop, {path});
  const std::string name = app::shown_file_name({path});
  // Read as the letter says, the prefix before the first message is a row of its own.
  ASSERT_TRUE(window.wait_for_text(".notice-line", app::opened_notice(name, log.size(), MESSAGES + 1), 30s));
  ASSERT_TRUE(window.wait_for_text("button.notice-offer[data-offer=lines]", app::LOG_LINES_OFFER));

  window.click("button.notice-offer[data-offer=lines]");
  ASSERT_TRUE(window.wait_for_count("button.notice-offer[data-offer=lines]", 0));
  ASSERT_TRUE(window.wait_for_text(".notice-line", app::opened_notice(name, log.size(), MESSAGES), 30s));
  EXPECT_EQ(window.evaluate("document.querySelector('.panel-timeline [aria-rowcount]').getAttribute('aria-rowcount')"),
            std::to_string(MESSAGES + 1))
      << "a header and one row per message";
  const nlohmann::json first = window.evaluate(
      "(() => { const cell = document.querySelector('.panel-timeline .tbl-row').children[0];"
      " return [cell.textContent, cell.getAttribute('title')]; })()");
  EXPECT_EQ(first, nlohmann::json::array({"09:00:00.446", "SendingTime 08:59:00.446"}));
  EXPECT_EQ(window.evaluate("document.querySelector('.panel-timeline .tbl-row + .tbl-row').children[0].textContent"),
            "09:00:01.447");

  window.click(".panel-timeline .tbl-row + .tbl-row");
  ASSERT_TRUE(window.wait_for_text(".panel-detail .received-line", "Received 09:00:01.447"));
  std::remove(path.c_str());
}

}  // namespace
}  // namespace tagwright::gui_test
