/*
 * Tests the notice line, which renders a notice text and a row of offer buttons from two signals,
 * each part only when it has something to show. The Line fixture builds offers whose take callback
 * records the offer's key, so a test can check which button triggered which offer. Changes to
 * either signal appear after `r.step()`.
 */
#include "components/notice_line/notice_line.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "ui/test_renderer.h"

namespace tagwright::components::notice_line {
namespace {

// The line with what two signals hold, and a record of the offers taken.
struct Line {
  ui::TestRenderer r;
  ui::Signal<Notice> notice = r.signal(Notice{});
  ui::Signal<std::vector<NoticeOffer>> offers = r.signal(std::vector<NoticeOffer>{});
  std::vector<std::string> taken;

  Line() {
    // The component gets the signal handles, not their values, so setting either signal re-renders
    // it on the next step.
    r.mount({"line", [n = notice, o = offers] { return notice_line({.notice = n, .offers = o}); }});
  }
  NoticeOffer offer(std::string key, std::string text) {
    // The key is copied twice, into the offer and into the take lambda, so it is not moved from.
    return {.key = key, .text = std::move(text), .take = [this, key] { taken.push_back(key); }};
  }
};

TEST(NoticeLine, SaysNothingAndOffersNothingUntilThereIsSomething) {
  Line line;
  // With the default empty Notice and no offers, neither container is rendered and no button
  // exists.
  EXPECT_TRUE(line.r.query_all(".notice-line").empty());
  EXPECT_TRUE(line.r.query_all(".notice-offers").empty());
  EXPECT_TRUE(line.r.query_all("button").empty());
}

TEST(NoticeLine, EachOfferIsAButtonThatTakesItsOwnOffer) {
  Line line;
  line.notice.set({"Opened engine.log: 1.2 MB, 4,000 messages."});
  line.offers.set({line.offer("lines", "Lines start with time stamps: read them as receive times"),
                   line.offer("separator", "Fields are separated by \"<SOH>\": read them that way")});
  line.r.step();
  EXPECT_EQ(line.r.get(".notice-line").text_content(), "Opened engine.log: 1.2 MB, 4,000 messages.");
  EXPECT_EQ(line.r.texts(".notice-offers button.notice-offer"),
            (std::vector<std::string>{"Lines start with time stamps: read them as receive times",
                                      "Fields are separated by \"<SOH>\": read them that way"}));
  // Buttons are found by their data-offer attribute, which holds the key. Clicking in reverse
  // order shows each button calls its own take.
  line.r.click(line.r.get("button[data-offer=separator]"));
  line.r.click(line.r.get("button[data-offer=lines]"));
  EXPECT_EQ(line.taken, (std::vector<std::string>{"separator", "lines"}));
  // Offers stand without a notice, and go when withdrawn.
  line.notice.set({});
  line.r.step();
  EXPECT_TRUE(line.r.query_all(".notice-line").empty());
  EXPECT_EQ(line.r.query_all("button.notice-offer").size(), 2U);
  line.offers.set({});
  line.r.step();
  EXPECT_TRUE(line.r.query_all(".notice-offers").empty());
}

TEST(NoticeLine, OfferTextIsShownAsTextNeverAsMarkup) {
  Line line;
  line.offers.set({line.offer("separator", "Fields are separated by \"<b>x</b>\": read them that way")});
  line.r.step();
  EXPECT_EQ(line.r.get("button.notice-offer").text_content(),
            "Fields are separated by \"<b>x</b>\": read them that way");
  // Tags inside the offer text produce no b element.
  EXPECT_TRUE(line.r.query_all("b").empty());
}

}  // namespace
}  // namespace tagwright::components::notice_line
