// A log whose one value is far longer than anyone reads: the page receives no more of it than the
// panels show, while every copy still takes it whole.

#include <unistd.h>

#include <gtest/gtest.h>

#include <cstdio>
#include <fstream>
#include <memory>
#include <string>

#include "app/app.h"
#include "app/desktop.h"
#include "app/notices.h"
#include "format/shown_text.h"
#include "ui/protocol.h"
#include "ui/test_renderer.h"

namespace tagwright::app {
namespace {

using format::SHOWN_CHARACTERS;

// The bytes of every batch the page has been sent.
std::size_t bytes_sent(const ui::TestRenderer& r) {
  std::size_t bytes = 0;
  for (const ui::EditBatch& batch : r.batches()) bytes += ui::batch_to_json(batch).size();
  return bytes;
}

TEST(LongValue, ThePageGetsTheShownStartOfAValueAndEveryCopyTheWholeOfIt) {
  const std::size_t length = 1'000'000;
  const std::string value = std::string(length - 1, 'x') + "Z";
  const std::string message = "8=FIX.4.4|9=5|35=8|49=B|56=C|11=" + value + "|58=" + value + "|55=MSFT|10=000|";
  const std::string path = testing::TempDir() + "tagwright_long_value_" + std::to_string(getpid()) + ".log";
  std::ofstream(path, std::ios::binary) << "8=FIX.4.4|9=5|35=0|49=B|56=C|10=000|\n" << message << "\n";

  auto desktop = std::make_shared<Desktop>();
  ui::TestRenderer r;
  r.mount(app_on_desktop(desktop));
  desktop->open({path});
  ASSERT_TRUE(r.settle());
  const auto rows = r.query_all(".panel-timeline .tbl-row");
  ASSERT_EQ(rows.size(), 2u);
  r.click(*rows[1]);
  r.click(r.get_by_text("Raw Text"));
  ASSERT_TRUE(r.settle());

  const std::string shown = std::string(SHOWN_CHARACTERS, 'x');
  const std::string note = "\u2026 " + with_thousands(length - SHOWN_CHARACTERS) + " more characters";
  // The timeline's ClOrdID cell, and its Detail cell: the symbol, two spaces and the text, cut as
  // one text.
  const auto cells = rows[1]->children();
  EXPECT_EQ(cells[4]->text_content(), shown + note);
  EXPECT_EQ(cells[5]->text_content(), "MSFT  " + shown.substr(6) + "\u2026 " +
                                          with_thousands(length - (SHOWN_CHARACTERS - 6)) + " more characters");
  // The Raw Text view.
  const std::string raw = r.get("pre.raw-text").text_content();
  EXPECT_NE(raw.find("ClOrdID(11) >> " + shown + note + "\n"), std::string::npos);
  EXPECT_NE(raw.find("Text(58) >> " + shown + note + "\n"), std::string::npos);
  EXPECT_EQ(raw.find('Z'), std::string::npos);

  // Two values of a million characters, each shown in two places, in hardly more than the
  // characters shown.
  const std::size_t sent = bytes_sent(r);
  std::printf("sent to the page: %zu bytes\n", sent);
  EXPECT_LT(sent, 8 * SHOWN_CHARACTERS + 100'000);

  // Copy, and Copy as FIX, take every byte.
  r.click(r.get(".raw-text-toolbar button"));
  ASSERT_EQ(r.copied_texts().size(), 1u);
  EXPECT_NE(r.copied_texts()[0].find("Text(58) >> " + value + "\n"), std::string::npos);
  std::string fix = message;
  for (char& c : fix) {
    if (c == '|') c = '\x01';
  }
  EXPECT_EQ(desktop->selected_message_as_fix(), fix);
  std::remove(path.c_str());
}

}  // namespace
}  // namespace tagwright::app
