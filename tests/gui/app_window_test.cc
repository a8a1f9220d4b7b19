// The application in its real window, driven with real clicks, typing and pasting: what the user
// sees after each action, what reaches the X clipboard, and the colours on the screen.

#include <gtest/gtest.h>

#include <cairo.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <optional>
#include <string>
#include <vector>

#include "app/app.h"
#include "app/sample_messages.h"
#include "app/stylesheet.h"
#include "components/detail/detail_panel.h"
#include "components/detail/raw_text.h"
#include "parser/parse_message.h"
#include "parser/parse_messages.h"
#include "real_window.h"
#include "ui/page_script.h"
#include "ui/ui.h"

namespace tagwright::gui_test {
namespace {

using nlohmann::json;

const ui::WindowDescription kWindow{"Tagwright", {1280.0, 900.0}};

constexpr char kTimelineRows[] = ".panel-timeline .tbl-body .tbl-row";
constexpr char kDetailRows[] = ".panel-detail .tbl-body .tbl-row";
constexpr char kSkipHeartbeats[] = ".panel-timeline input[type=checkbox]";
constexpr char kSkipCommonFields[] = ".panel-detail input[type=checkbox]";

// The texts of every element matching `selector`, in document order.
std::vector<std::string> texts(WindowDriver& window, const std::string& selector) {
  const json result = window.evaluate("[...document.querySelectorAll(" + ui::js_template_literal(selector) +
                                      ")].map(e => e.textContent)");
  return result.is_array() ? result.get<std::vector<std::string>>() : std::vector<std::string>{};
}

bool wait_for_count(RealWindow& window, const std::string& selector, int expected) {
  const bool found = window.wait_for("document.querySelectorAll(" + ui::js_template_literal(selector) +
                                     ").length === " + std::to_string(expected));
  window.settle();
  return found;
}

// The nth (1-based) timeline row.
std::string timeline_row(int n) { return std::string(kTimelineRows) + ":nth-child(" + std::to_string(n) + ")"; }

TEST(AppWindow, SampleDataSkipHeartbeatsSelectSkipCommonFieldsCopyAndClear) {
  RealWindow window(app::App, kWindow);
  EXPECT_EQ(window.evaluate("[innerWidth, innerHeight]"), json({1280, 900}));
  EXPECT_EQ(window.text(".panel-timeline .empty-state"), "No messages parsed yet.");

  window.click("button.btn-sample");
  ASSERT_TRUE(wait_for_count(window, kTimelineRows, 15));
  EXPECT_EQ(window.property("textarea.fix-input", "value"), app::sample_text());

  window.click(kSkipHeartbeats);
  ASSERT_TRUE(wait_for_count(window, kTimelineRows, 11));
  EXPECT_EQ(window.property(kSkipHeartbeats, "checked"), true);

  // The first row shown now is the first order; its fields fill the detail panel.
  window.click(timeline_row(1));
  ASSERT_TRUE(wait_for_count(window, kDetailRows, 15));
  EXPECT_EQ(window.count(".panel-timeline .row-selected"), 1);
  const std::vector<std::string> all_tags = texts(window, ".panel-detail .tbl-body .tag-num");
  EXPECT_EQ(all_tags, (std::vector<std::string>{"8", "9", "35", "34", "49", "52", "56", "11", "21", "38", "40", "54",
                                                "55", "59", "10"}));

  window.click(kSkipCommonFields);
  ASSERT_TRUE(wait_for_count(window, kDetailRows, 8));
  EXPECT_EQ(texts(window, ".panel-detail .tbl-body .tag-num"),
            (std::vector<std::string>{"35", "11", "21", "38", "40", "54", "55", "59"}));

  window.click(".view-tabs .tab-btn:nth-child(2)");
  ASSERT_TRUE(window.wait_for_text(".raw-text-toolbar button", "Copy"));
  const std::string expected = components::detail::raw_text(parser::parse_message(app::SAMPLE_MESSAGES[4]));
  EXPECT_EQ(window.text("pre.raw-text"), expected);
  window.click(".raw-text-toolbar button");
  ASSERT_TRUE(window.wait_for_text(".raw-text-toolbar button", "Copied!"));
  EXPECT_EQ(window.property(".raw-text-toolbar button", "className"), "btn btn-copied");
  std::string clipboard;
  EXPECT_TRUE(pump_until([&] { return (clipboard = window.read_clipboard()) == expected; }))
      << "the clipboard holds " << json(clipboard).dump();

  window.click("button.btn-clear");
  ASSERT_TRUE(wait_for_count(window, kTimelineRows, 0));
  EXPECT_EQ(window.property("textarea.fix-input", "value"), "");
  EXPECT_EQ(window.text(".panel-timeline .empty-state"), "No messages parsed yet.");
  EXPECT_EQ(window.count(".panel-detail > *"), 1) << "the raw view was open: only the header is left";
  EXPECT_EQ(window.property(kSkipHeartbeats, "checked"), true);
  EXPECT_EQ(window.property(kSkipCommonFields, "checked"), true);
}

TEST(AppWindow, APastedLogIsShownAsTextNeverAsMarkup) {
  RealWindow window(app::App, kWindow);
  const std::string markup = "<img src=x onerror=alert(1)>";
  const std::string log = "8=FIX.4.2|9=5|35=D|49=" + markup + "|56=EXEC|11=<b>id</b>|58=" + markup + "|10=000|";
  window.set_clipboard(log);
  window.click("textarea.fix-input");
  window.key("ctrl+v");
  ASSERT_TRUE(window.wait_for("document.querySelector('textarea.fix-input').value.length === " +
                              std::to_string(log.size())));
  window.click("button.btn-process");
  ASSERT_TRUE(wait_for_count(window, kTimelineRows, 1));
  EXPECT_EQ(window.text(timeline_row(1) + " span:nth-child(2)"), markup);
  EXPECT_EQ(window.text(timeline_row(1) + " span:nth-child(5)"), "<b>id</b>");

  window.click(timeline_row(1));
  ASSERT_TRUE(wait_for_count(window, kDetailRows, 8));
  EXPECT_EQ(window.count("img"), 0);
  EXPECT_EQ(window.count(".root b"), 0);
  const std::vector<std::string> values = texts(window, ".panel-detail .tbl-body .tbl-row span:nth-child(3)");
  EXPECT_NE(std::find(values.begin(), values.end(), markup), values.end());

  window.click(".view-tabs .tab-btn:nth-child(2)");
  ASSERT_TRUE(window.wait_for_text(".raw-text-toolbar button", "Copy"));
  EXPECT_EQ(window.count("img"), 0);
  EXPECT_NE(window.text("pre.raw-text").find("Text(58) >> " + markup), std::string::npos);
}

// A long log keeps only the rows near the view in the page: the table body scrolls on its own
// (the page does not grow), and scrolling, selecting and filtering work on every row.
TEST(AppWindow, ALongLogScrollsInsideTheTimelineWithOnlyTheRowsInViewInThePage) {
  constexpr int kMessages = 2000;
  std::string log;
  for (int i = 0; i < kMessages; ++i) {
    log += "8=FIX.4.2|35=" + std::string(i % 2 == 0 ? "0" : "D") + "|49=S" + std::to_string(i) + "|56=T|\n";
  }
  RealWindow window(app::App, kWindow);
  window.set_clipboard(log);
  window.click("textarea.fix-input");
  window.key("ctrl+v");
  ASSERT_TRUE(window.wait_for("document.querySelector('textarea.fix-input').value.length === " +
                              std::to_string(log.size())));
  window.click("button.btn-process");
  ASSERT_TRUE(window.wait_for("document.querySelector('.panel-timeline .tbl-row') !== null"));
  window.settle();

  EXPECT_LT(window.count(kTimelineRows), 300);
  EXPECT_EQ(window.evaluate("document.scrollingElement.scrollHeight <= innerHeight"), true)
      << "the page itself does not scroll";
  const json body = window.evaluate(
      "(b => [b.scrollHeight, b.clientHeight, b.querySelector('.tbl-row').offsetHeight])"
      "(document.querySelector('.panel-timeline .tbl-body'))");
  ASSERT_TRUE(body.is_array());
  EXPECT_GT(body[0].get<double>(), body[1].get<double>());
  EXPECT_NEAR(body[0].get<double>(), kMessages * body[2].get<double>(), kMessages * 1.0)
      << "the spacers keep the whole list's height";

  // Scrolled to the end: the last message is there; a click on it selects it.
  window.evaluate("{ const b = document.querySelector('.panel-timeline .tbl-body'); b.scrollTop = b.scrollHeight; } null");
  const std::string last = "S" + std::to_string(kMessages - 1);
  ASSERT_TRUE(window.wait_for("[...document.querySelectorAll('.panel-timeline .tbl-row span:nth-child(2)')]"
                              ".some(s => s.textContent === '" + last + "')"));
  window.settle();
  EXPECT_LT(window.count(kTimelineRows), 300);
  const std::string last_row = "[...document.querySelectorAll('.panel-timeline .tbl-row')].find(r => "
                               "r.children[1].textContent === '" + last + "')";
  window.evaluate(last_row + ".classList.add('test-target'); null");
  window.click(".panel-timeline .tbl-row.test-target");
  ASSERT_TRUE(wait_for_count(window, ".panel-timeline .row-selected", 1));
  EXPECT_EQ(window.text(".panel-timeline .row-selected span:nth-child(2)"), last);
  EXPECT_EQ(texts(window, ".panel-detail .tbl-body .tbl-row span:nth-child(3)"),
            (std::vector<std::string>{"FIX.4.2", "D", last, "T"}));

  // The filter leaves the odd half; the selected row stays highlighted.
  window.click(kSkipHeartbeats);
  ASSERT_TRUE(window.wait_for("document.querySelector('.panel-timeline .tbl-row span:nth-child(2)').textContent !== 'S0'"));
  window.settle();
  EXPECT_LT(window.count(kTimelineRows), 300);
  const json filtered = window.evaluate("document.querySelector('.panel-timeline .tbl-body').scrollHeight");
  EXPECT_NEAR(filtered.get<double>(), kMessages / 2 * body[2].get<double>(), kMessages * 1.0);
}

// The detail panel alone, showing whatever message the test puts into g_message. It covers what
// the text input cannot bring in: a CR survives no textarea, yet a message may hold one.
ui::Signal<std::optional<parser::FixMessage>> g_message;

ui::Node render_detail_only(const ui::NoProps&) {
  g_message = ui::use_signal(std::optional<parser::FixMessage>());
  const auto skip_common_fields = ui::use_signal(false);
  // Laid out as in the main view: the root and the panels' row give the panel its height.
  return ui::fragment(ui::el("style").text(std::string(app::STYLESHEET)),
                      ui::el("div").cls("root").child(ui::el("div").cls("panels").child(
                          components::detail::detail_panel({
                              .message = g_message.get(),
                              .skip_common_fields = skip_common_fields,
                          }))));
}

constexpr ui::Component<ui::NoProps> detail_only{"Tagwright::tests::detail_only", render_detail_only};

// Copy puts exactly the raw text on the clipboard, byte for byte, whatever the message holds.
TEST(AppWindow, CopyPutsExactlyTheRawTextOnTheClipboard) {
  const struct {
    const char* name;
    std::string value;
  } cases[] = {
      {"backslashes", R"(C:\fix\n\x01\)"},
      {"backticks", "a`b``c"},
      {"substitution openers", "${alert(1)} $x $${y}"},
      {"a CR", "line\rnext"},
      {"CRLF", "first\r\nsecond\r\nthird"},
      {"line and paragraph separators", "a\u2028b\u2029c"},
      {"an emoji", "fill \U0001F600 done"},
      {"quotes", "\"double\" and 'single'"},
      {"a closing script tag", "</script><script>alert(1)</script>"},
      {"a tab", "tab\there"},
      {"everything at once", "\\`${x}`\r\n\u2028\U0001F4C8 \"q\" '</script>'"},
  };
  RealWindow window(detail_only, kWindow);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const parser::FixMessage message = parser::parse_message("8=FIX.4.4|35=D|58=<" + c.value + ">|");
    const std::string expected = components::detail::raw_text(message);
    ASSERT_NE(expected.find(c.value), std::string::npos);
    g_message.set(message);
    window.settle();
    // Raw Text resets the button to "Copy", so each case starts from there.
    window.click(".view-tabs .tab-btn:nth-child(2)");
    ASSERT_TRUE(window.wait_for_text(".raw-text-toolbar button", "Copy"));
    window.click(".raw-text-toolbar button");
    ASSERT_TRUE(window.wait_for_text(".raw-text-toolbar button", "Copied!"));
    std::string clipboard;
    EXPECT_TRUE(pump_until([&] { return (clipboard = window.read_clipboard()) == expected; }))
        << "the clipboard holds " << json(clipboard).dump() << ", expected " << json(expected).dump();
  }
}

// A market data snapshot with thousands of entries: the field table scrolls on its own and holds
// only the rows near the view; the raw text still holds every field.
TEST(AppWindow, AMessageWithThousandsOfFieldsKeepsOnlyTheRowsInViewInThePage) {
  constexpr int kEntries = 3000;
  std::string chunk = "8=FIX.4.4|9=1|35=W|34=1|49=MD|52=20240101-00:00:00|56=C|";
  for (int i = 0; i < kEntries; ++i) chunk += "270=" + std::to_string(i) + "|";
  chunk += "10=000|";
  const parser::FixMessage message = parser::parse_message(chunk);
  RealWindow window(detail_only, kWindow);
  g_message.set(message);
  ASSERT_TRUE(window.wait_for("document.querySelector('.panel-detail .tbl-row') !== null"));
  window.settle();
  EXPECT_LT(window.count(kDetailRows), 300);
  const json body = window.evaluate(
      "(b => [b.scrollHeight, b.clientHeight, b.querySelector('.tbl-row').offsetHeight])"
      "(document.querySelector('.panel-detail .tbl-body'))");
  ASSERT_TRUE(body.is_array());
  EXPECT_LT(body[1].get<double>(), 900.0);
  EXPECT_NEAR(body[0].get<double>(), static_cast<double>(message.fields.size()) * body[2].get<double>(),
              static_cast<double>(message.fields.size()));

  window.evaluate("{ const b = document.querySelector('.panel-detail .tbl-body'); b.scrollTop = b.scrollHeight; } null");
  ASSERT_TRUE(window.wait_for("[...document.querySelectorAll('.panel-detail .tbl-row .tag-num')]"
                              ".some(s => s.textContent === '10')"));
  window.settle();
  EXPECT_LT(window.count(kDetailRows), 300);

  window.click(".view-tabs .tab-btn:nth-child(2)");
  ASSERT_TRUE(window.wait_for_text(".raw-text-toolbar button", "Copy"));
  EXPECT_EQ(window.text("pre.raw-text"), components::detail::raw_text(message));
}

// ---- The dark theme on the screen --------------------------------------------------------------

struct Rgb {
  int r, g, b;
};

// A PNG's pixels, read with cairo.
class Picture {
 public:
  explicit Picture(const std::string& path) : surface_(cairo_image_surface_create_from_png(path.c_str())) {}
  ~Picture() { cairo_surface_destroy(surface_); }
  Picture(const Picture&) = delete;
  Picture& operator=(const Picture&) = delete;

  bool ok() const { return cairo_surface_status(surface_) == CAIRO_STATUS_SUCCESS; }
  int width() const { return cairo_image_surface_get_width(surface_); }
  Rgb at(int x, int y) const {
    const unsigned char* row = cairo_image_surface_get_data(surface_) + y * cairo_image_surface_get_stride(surface_);
    std::uint32_t pixel = 0;
    std::memcpy(&pixel, row + 4 * x, 4);
    return {static_cast<int>((pixel >> 16) & 0xff), static_cast<int>((pixel >> 8) & 0xff),
            static_cast<int>(pixel & 0xff)};
  }

 private:
  cairo_surface_t* surface_;
};

::testing::AssertionResult near(const Rgb& actual, const Rgb& expected) {
  const int tolerance = 3;
  if (std::abs(actual.r - expected.r) <= tolerance && std::abs(actual.g - expected.g) <= tolerance &&
      std::abs(actual.b - expected.b) <= tolerance) {
    return ::testing::AssertionSuccess();
  }
  return ::testing::AssertionFailure() << "rgb(" << actual.r << "," << actual.g << "," << actual.b
                                       << ") is not near rgb(" << expected.r << "," << expected.g << ","
                                       << expected.b << ")";
}

// `over` at `alpha` on top of `under`, the way the page composes a translucent background.
Rgb blend(Rgb over, double alpha, Rgb under) {
  auto mix = [alpha](int a, int b) { return static_cast<int>(std::lround(alpha * a + (1 - alpha) * b)); };
  return {mix(over.r, under.r), mix(over.g, under.g), mix(over.b, under.b)};
}

TEST(AppWindow, TheDarkThemeIsOnTheScreen) {
  RealWindow window(app::App, kWindow);
  window.click("button.btn-sample");
  ASSERT_TRUE(wait_for_count(window, kTimelineRows, 15));
  window.click(timeline_row(5));
  ASSERT_TRUE(wait_for_count(window, kDetailRows, 15));
  // Park the pointer on a heading so that no button or row shows its hover colour, and let the
  // transitions end.
  window.click(".panel-detail h2");
  pump_for(400ms);
  window.settle();

  const std::string path = "app_window_screenshot.png";
  ASSERT_TRUE(window.snapshot(path));
  const Picture picture(path);
  ASSERT_TRUE(picture.ok());
  const json inner_width = window.evaluate("innerWidth");
  ASSERT_TRUE(inner_width.is_number());
  const double scale = picture.width() / inner_width.get<double>();

  // A point inside an element's box, `dx` CSS pixels from its left edge, at half its height.
  auto pixel_in = [&](const std::string& selector, double dx) {
    const json box = window.evaluate("(r => [r.left, r.top, r.height])(document.querySelector(" +
                                     ui::js_template_literal(selector) + ").getBoundingClientRect())");
    EXPECT_TRUE(box.is_array()) << selector;
    if (!box.is_array()) return Rgb{-1, -1, -1};
    const double x = box[0].get<double>() + dx;
    const double y = box[1].get<double>() + box[2].get<double>() / 2;
    return picture.at(static_cast<int>(x * scale), static_cast<int>(y * scale));
  };

  const Rgb page{0x28, 0x2a, 0x36};
  const Rgb surface{0x21, 0x22, 0x2c};
  EXPECT_TRUE(near(picture.at(static_cast<int>(6 * scale), static_cast<int>(6 * scale)), page));
  // In the gap between the two panels.
  EXPECT_TRUE(near(pixel_in(".panel-detail", -10), page));
  EXPECT_TRUE(near(pixel_in("button.btn-process", 3), (Rgb{0x50, 0xfa, 0x7b})));
  EXPECT_TRUE(near(pixel_in("button.btn-clear", 3), (Rgb{0x8b, 0xe9, 0xfd})));
  EXPECT_TRUE(near(pixel_in("button.btn-sample", 3), (Rgb{0xbd, 0x93, 0xf9})));
  EXPECT_TRUE(near(pixel_in("textarea.fix-input", 4), surface));
  // The first row's Logon badge: green at 15 % over the table's dark surface.
  EXPECT_TRUE(near(pixel_in(timeline_row(1) + " .badge", 3), blend({0x50, 0xfa, 0x7b}, 0.15, surface)));
  // The selected row's background, and the active tab.
  EXPECT_TRUE(near(pixel_in(timeline_row(5) + " .cell-time", -4), (Rgb{0x44, 0x47, 0x5a})));
  EXPECT_TRUE(near(pixel_in(".view-tabs .tab-active", 3), (Rgb{0x44, 0x47, 0x5a})));
}

}  // namespace
}  // namespace tagwright::gui_test
