// The notice line's reading offers in the real window: messages pasted with "<SOH>" between their
// fields are offered to be read with it, and after the click the timeline shows a row a message
// and the detail its fields; a FIXT.1.1 log is offered the standard dictionaries, and after the
// click the detail names DefaultApplVerID, which the built-in names lack.

#include <gtest/gtest.h>

#include <string>

#include "app/app.h"
#include "real_window.h"
#include "ui/ui.h"

namespace tagwright::gui_test {
namespace {

using nlohmann::json;

const ui::WindowDescription WINDOW{"Tagwright", {1280.0, 900.0}};

// Each row's texts in the detail: tag, name, value.
constexpr std::string_view DETAIL_FIELDS =
    "[...document.querySelectorAll('.panel-detail .tbl-body .tbl-row')]"
    ".map(r => [...r.children].slice(0, 3).map(c => c.textContent))";

TEST(ReadingOffersWindow, APasteWithSohWrittenOutIsReadAfterTheOffer) {
  const std::string log =
      "8=FIX.4.4<SOH>9=61<SOH>35=D<SOH>49=BUY<SOH>56=SELL<SOH>11=ORD1<SOH>55=IBM<SOH>10=001<SOH>\n"
      "8=FIX.4.4<SOH>9=61<SOH>35=8<SOH>49=SELL<SOH>56=BUY<SOH>11=ORD1<SOH>58=a b; c<SOH>10=002<SOH>\n"
      "8=FIX.4.4<SOH>9=55<SOH>35=0<SOH>49=BUY<SOH>56=SELL<SOH>10=003<SOH>\n";
  RealWindow window(app::App, WINDOW);
  ASSERT_TRUE(window.paste_into_input(log));
  window.click("button.btn-process");
  const std::string offer = "Fields are separated by \"<SOH>\": read them that way";
  ASSERT_TRUE(window.wait_for_text("button.notice-offer[data-offer=separator]", offer));
  // Read as the letter says, each message is one field.
  window.click(".panel-timeline .tbl-row");
  ASSERT_TRUE(window.wait_for_count(".panel-detail .tbl-body .tbl-row", 1));

  window.click("button.notice-offer[data-offer=separator]");
  ASSERT_TRUE(window.wait_for_count("button.notice-offer[data-offer=separator]", 0));
  ASSERT_TRUE(window.wait_for_count(".panel-timeline .tbl-row", 3));
  EXPECT_EQ(window.evaluate("[...document.querySelectorAll('.panel-timeline .tbl-row')]"
                            ".map(r => r.children[1].textContent)"),
            json({"BUY", "SELL", "BUY"}));
  window.click(".panel-timeline .tbl-row + .tbl-row");
  ASSERT_TRUE(window.wait_for_count(".panel-detail .tbl-body .tbl-row", 8));
  const json fields = window.evaluate(DETAIL_FIELDS);
  ASSERT_EQ(fields.size(), 8u) << fields.dump();
  EXPECT_EQ(fields[2], json({"35", "MsgType", "8"}));
  EXPECT_EQ(fields[6], json({"58", "Text", "a b; c"}));
  EXPECT_EQ(fields[7], json({"10", "CheckSum", "002"}));
}

TEST(ReadingOffersWindow, TheDictionariesOfferNamesATagTheBuiltInNamesLack) {
  const std::string log =
      "8=FIXT.1.1|9=70|35=A|49=BROKER|56=VENUE|34=1|98=0|108=30|1137=9|10=000|\n"
      "8=FIXT.1.1|9=60|35=D|49=BROKER|56=VENUE|34=2|1128=9|11=ORD1|55=IBM|10=000|\n";
  RealWindow window(app::App, WINDOW);
  ASSERT_TRUE(window.paste_into_input(log));
  window.click("button.btn-process");
  ASSERT_TRUE(window.wait_for_text("button.notice-offer[data-offer=dictionaries]",
                                   "2 fields have no name here; the standard FIX dictionaries name them: use them"));
  window.click(".panel-timeline .tbl-row");
  ASSERT_TRUE(window.wait_for("[...document.querySelectorAll('.panel-detail .tbl-row')]"
                              ".some(r => r.children[0].textContent === '1137' && r.children[1].textContent === 'Unknown')"));
  window.click("button.notice-offer[data-offer=dictionaries]");
  ASSERT_TRUE(window.wait_for_count("button.notice-offer[data-offer=dictionaries]", 0));
  window.click(".panel-timeline .tbl-row");
  EXPECT_TRUE(window.wait_for("[...document.querySelectorAll('.panel-detail .tbl-row')]"
                              ".some(r => r.children[0].textContent === '1137' &&"
                              " r.children[1].textContent === 'DefaultApplVerID')"))
      << window.evaluate(DETAIL_FIELDS).dump();
}

}  // namespace
}  // namespace tagwright::gui_test
