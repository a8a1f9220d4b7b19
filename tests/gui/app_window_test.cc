// The application in its real window, driven with real clicks, typing and pasting: what the user
// sees after each action, what reaches the X clipboard, and the colours on the screen.

#include <gtest/gtest.h>

#include <cairo.h>
#include <signal.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "app/app.h"
#include "app/sample_messages.h"
#include "app/stylesheet.h"
#include "components/detail/detail_panel.h"
#include "format/raw_text.h"
#include "parser/parse_message.h"
#include "parser/parse_messages.h"
#include "awkward_texts.h"
#include "engine_log.h"
#include "real_window.h"
#include "ui/page_script.h"
#include "ui/ui.h"

namespace tagwright::gui_test {
namespace {

using nlohmann::json;

const ui::WindowDescription WINDOW{"Tagwright", {1280.0, 900.0}};

constexpr char TIMELINE_ROWS[] = ".panel-timeline .tbl-body .tbl-row";
constexpr char DETAIL_ROWS[] = ".panel-detail .tbl-body .tbl-row";
constexpr char SKIP_HEARTBEATS[] = ".panel-timeline input[type=checkbox]";
constexpr char SKIP_COMMON_FIELDS[] = ".panel-detail input[type=checkbox]";

// The texts of every element matching `selector`, in document order.
std::vector<std::string> texts(WindowDriver& window, const std::string& selector) {
  const json result = window.evaluate("[...document.querySelectorAll(" + ui::js_template_literal(selector) +
                                      ")].map(e => e.textContent)");
  return result.is_array() ? result.get<std::vector<std::string>>() : std::vector<std::string>{};
}

// The nth (1-based) timeline row.
std::string timeline_row(int n) { return std::string(TIMELINE_ROWS) + ":nth-child(" + std::to_string(n) + ")"; }

TEST(AppWindow, SampleDataSkipHeartbeatsSelectSkipCommonFieldsCopyAndClear) {
  RealWindow window(app::App, WINDOW);
  EXPECT_EQ(window.evaluate("[innerWidth, innerHeight]"), json({1280, 900}));
  EXPECT_EQ(window.text(".panel-timeline .empty-state"), "No messages parsed yet.");

  window.click("button.btn-sample");
  ASSERT_TRUE(window.wait_for_count(TIMELINE_ROWS, 15));
  EXPECT_EQ(window.property("textarea.fix-input", "value"), app::sample_text());

  window.click(SKIP_HEARTBEATS);
  ASSERT_TRUE(window.wait_for_count(TIMELINE_ROWS, 11));
  EXPECT_EQ(window.property(SKIP_HEARTBEATS, "checked"), true);

  // The first row shown now is the first order; its fields fill the detail panel.
  window.click(timeline_row(1));
  ASSERT_TRUE(window.wait_for_count(DETAIL_ROWS, 15));
  EXPECT_EQ(window.count(".panel-timeline .row-selected"), 1);
  const std::vector<std::string> all_tags = texts(window, ".panel-detail .tbl-body .tag-num");
  EXPECT_EQ(all_tags, (std::vector<std::string>{"8", "9", "35", "34", "49", "52", "56", "11", "21", "38", "40", "54",
                                                "55", "59", "10"}));

  window.click(SKIP_COMMON_FIELDS);
  ASSERT_TRUE(window.wait_for_count(DETAIL_ROWS, 8));
  EXPECT_EQ(texts(window, ".panel-detail .tbl-body .tag-num"),
            (std::vector<std::string>{"35", "11", "21", "38", "40", "54", "55", "59"}));

  window.click(".view-tabs .tab-btn:nth-child(2)");
  ASSERT_TRUE(window.wait_for_text(".raw-text-toolbar button", "Copy"));
  const std::string expected = format::raw_text(parser::parse_message(app::SAMPLE_MESSAGES[4]));
  EXPECT_EQ(window.text("pre.raw-text"), expected);
  window.click(".raw-text-toolbar button");
  ASSERT_TRUE(window.wait_for_text(".raw-text-toolbar button", "Copied!"));
  EXPECT_EQ(window.property(".raw-text-toolbar button", "className"), "btn btn-copied");
  std::string clipboard;
  EXPECT_TRUE(pump_until([&] { return (clipboard = window.read_clipboard()) == expected; }))
      << "the clipboard holds " << json(clipboard).dump();

  window.click("button.btn-clear");
  ASSERT_TRUE(window.wait_for_count(TIMELINE_ROWS, 0));
  EXPECT_EQ(window.property("textarea.fix-input", "value"), "");
  EXPECT_EQ(window.text(".panel-timeline .empty-state"), "No messages parsed yet.");
  EXPECT_EQ(window.count(".panel-detail > *"), 1) << "the raw view was open: only the header is left";
  EXPECT_EQ(window.property(SKIP_HEARTBEATS, "checked"), true);
  EXPECT_EQ(window.property(SKIP_COMMON_FIELDS, "checked"), true);
}

TEST(AppWindow, APastedLogIsShownAsTextNeverAsMarkup) {
  RealWindow window(app::App, WINDOW);
  const std::string markup = "<img src=x onerror=alert(1)>";
  const std::string log = "8=FIX.4.2|9=5|35=D|49=" + markup + "|56=EXEC|11=<b>id</b>|58=" + markup + "|10=000|";
  ASSERT_TRUE(window.paste_into_input(log));
  window.click("button.btn-process");
  ASSERT_TRUE(window.wait_for_count(TIMELINE_ROWS, 1));
  EXPECT_EQ(window.text(timeline_row(1) + " span:nth-child(2)"), markup);
  EXPECT_EQ(window.text(timeline_row(1) + " span:nth-child(5)"), "<b>id</b>");

  window.click(timeline_row(1));
  ASSERT_TRUE(window.wait_for_count(DETAIL_ROWS, 8));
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
  constexpr int MESSAGES = 2000;
  std::string log;
  for (int i = 0; i < MESSAGES; ++i) {
    log += "8=FIX.4.2|35=" + std::string(i % 2 == 0 ? "0" : "D") + "|49=S" + std::to_string(i) + "|56=T|\n";
  }
  RealWindow window(app::App, WINDOW);
  ASSERT_TRUE(window.paste_into_input(log));
  window.click("button.btn-process");
  ASSERT_TRUE(window.wait_for("document.querySelector('.panel-timeline .tbl-row') !== null"));
  window.settle();

  EXPECT_LT(window.count(TIMELINE_ROWS), 300);
  EXPECT_EQ(window.evaluate("document.scrollingElement.scrollHeight <= innerHeight"), true)
      << "the page itself does not scroll";
  const json body = window.evaluate(
      "(b => [b.scrollHeight, b.clientHeight, b.querySelector('.tbl-row').offsetHeight])"
      "(document.querySelector('.panel-timeline .tbl-body'))");
  ASSERT_TRUE(body.is_array());
  EXPECT_GT(body[0].get<double>(), body[1].get<double>());
  EXPECT_NEAR(body[0].get<double>(), MESSAGES * body[2].get<double>(), MESSAGES * 1.0)
      << "the spacers keep the whole list's height";

  // Scrolled to the end: the last message is there; a click on it selects it.
  window.evaluate("{ const b = document.querySelector('.panel-timeline .tbl-body'); b.scrollTop = b.scrollHeight; } null");
  const std::string last = "S" + std::to_string(MESSAGES - 1);
  ASSERT_TRUE(window.wait_for("[...document.querySelectorAll('.panel-timeline .tbl-row span:nth-child(2)')]"
                              ".some(s => s.textContent === '" + last + "')"));
  window.settle();
  EXPECT_LT(window.count(TIMELINE_ROWS), 300);
  const std::string last_row = "[...document.querySelectorAll('.panel-timeline .tbl-row')].find(r => "
                               "r.children[1].textContent === '" + last + "')";
  window.evaluate(last_row + ".classList.add('test-target'); null");
  window.click(".panel-timeline .tbl-row.test-target");
  ASSERT_TRUE(window.wait_for_count(".panel-timeline .row-selected", 1));
  EXPECT_EQ(window.text(".panel-timeline .row-selected span:nth-child(2)"), last);
  EXPECT_EQ(texts(window, ".panel-detail .tbl-body .tbl-row span:nth-child(3)"),
            (std::vector<std::string>{"FIX.4.2", "D", last, "T"}));

  // The filter leaves the odd half; the selected row stays highlighted.
  window.click(SKIP_HEARTBEATS);
  ASSERT_TRUE(window.wait_for("document.querySelector('.panel-timeline .tbl-row span:nth-child(2)').textContent !== 'S0'"));
  window.settle();
  EXPECT_LT(window.count(TIMELINE_ROWS), 300);
  const json filtered = window.evaluate("document.querySelector('.panel-timeline .tbl-body').scrollHeight");
  EXPECT_NEAR(filtered.get<double>(), MESSAGES / 2 * body[2].get<double>(), MESSAGES * 1.0);
}

// The detail panel alone, showing whatever message the test puts into g_message. It covers what
// the text input cannot bring in: a CR survives no textarea, yet a message may hold one.
ui::Signal<std::shared_ptr<const parser::FixMessage>> g_message;

ui::Node render_detail_only(const ui::NoProps&) {
  g_message = ui::use_signal(std::shared_ptr<const parser::FixMessage>());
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
  RealWindow window(detail_only, WINDOW);
  for (const auto& c : test_support::awkward_texts()) {
    SCOPED_TRACE(c.name);
    const parser::FixMessage message = parser::parse_message("8=FIX.4.4|35=D|58=<" + c.text + ">|");
    const std::string expected = format::raw_text(message);
    ASSERT_NE(expected.find(c.text), std::string::npos);
    g_message.set(std::make_shared<const parser::FixMessage>(message));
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
  constexpr int ENTRIES = 3000;
  std::string chunk = "8=FIX.4.4|9=1|35=W|34=1|49=MD|52=20240101-00:00:00|56=C|";
  for (int i = 0; i < ENTRIES; ++i) chunk += "270=" + std::to_string(i) + "|";
  chunk += "10=000|";
  const parser::FixMessage message = parser::parse_message(chunk);
  RealWindow window(detail_only, WINDOW);
  g_message.set(std::make_shared<const parser::FixMessage>(message));
  ASSERT_TRUE(window.wait_for("document.querySelector('.panel-detail .tbl-row') !== null"));
  window.settle();
  EXPECT_LT(window.count(DETAIL_ROWS), 300);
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
  EXPECT_LT(window.count(DETAIL_ROWS), 300);

  window.click(".view-tabs .tab-btn:nth-child(2)");
  ASSERT_TRUE(window.wait_for_text(".raw-text-toolbar button", "Copy"));
  EXPECT_EQ(window.text("pre.raw-text"), format::raw_text(message));
}

// What the page shows of the application's state: the whole document, the text input's value
// (a property, not in the markup), the checkboxes and the selected text's place.
json page_state(WindowDriver& window) {
  return window.evaluate(
      "[document.body.innerHTML, document.querySelector('textarea.fix-input').value,"
      " [...document.querySelectorAll('input[type=checkbox]')].map(c => c.checked)]");
}

// A crash of the web process costs the user nothing: the page comes back within 3 s with the
// messages, the selection, the Raw Text view and the text being typed, all kept by the runtime.
TEST(AppWindow, AfterTheWebProcessDiesThePageComesBackAsItWas) {
  RealWindow window(app::App, WINDOW);
  window.click("button.btn-sample");
  ASSERT_TRUE(window.wait_for_count(TIMELINE_ROWS, 15));
  window.click(SKIP_COMMON_FIELDS);
  window.click(timeline_row(5));
  ASSERT_TRUE(window.wait_for_count(DETAIL_ROWS, 8));
  window.click(".view-tabs .tab-btn:nth-child(2)");
  ASSERT_TRUE(window.wait_for_text(".raw-text-toolbar button", "Copy"));
  window.click("textarea.fix-input");
  window.key("ctrl+End");
  window.type(" typed");
  ASSERT_TRUE(window.wait_for("document.querySelector('textarea.fix-input').value.endsWith(' typed')"));
  window.settle();
  const json before = page_state(window);
  ASSERT_TRUE(before.is_array());

  const auto processes = child_processes("WebKitWebProces");
  ASSERT_EQ(processes.size(), 1u);
  kill(processes[0], SIGKILL);
  // How fast it comes back is timed by the benchmark; here it must come back at all.
  ASSERT_TRUE(pump_until([&] { return window.host().page_loads() == 2 && window.host().settled(); }, 30s))
      << "the page did not come back";

  EXPECT_EQ(page_state(window), before);
  EXPECT_EQ(window.count(".panel-timeline .row-selected"), 1);
  EXPECT_EQ(window.text("pre.raw-text"), format::raw_text(parser::parse_message(app::SAMPLE_MESSAGES[4])));
  // And it goes on working: Table shows the selected message's fields, still filtered.
  window.click(".view-tabs .tab-btn:nth-child(1)");
  ASSERT_TRUE(window.wait_for_count(DETAIL_ROWS, 8));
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
  RealWindow window(app::App, WINDOW);
  window.click("button.btn-sample");
  ASSERT_TRUE(window.wait_for_count(TIMELINE_ROWS, 15));
  window.click(timeline_row(5));
  ASSERT_TRUE(window.wait_for_count(DETAIL_ROWS, 15));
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

// Pastes `log` into the text input and processes it.
void paste_and_process(RealWindow& window, const std::string& log, int rows) {
  ASSERT_TRUE(window.paste_into_input(log));
  window.click("button.btn-process");
  ASSERT_TRUE(window.wait_for_count(TIMELINE_ROWS, rows));
}

// The box of the first element matching `selector`: left, top, right, bottom in CSS pixels.
json box_of(WindowDriver& window, const std::string& selector) {
  return window.evaluate("(r => [r.left, r.top, r.right, r.bottom])(document.querySelector(" +
                         ui::js_template_literal(selector) + ").getBoundingClientRect())");
}

// The tooltip of the first element matching `selector` once the pointer rests on it, or null.
json title_on_hover(RealWindow& window, const std::string& selector) {
  const json box = box_of(window, selector);
  window.move_to((box[0].get<double>() + box[2].get<double>()) / 2, (box[1].get<double>() + box[3].get<double>()) / 2);
  pump_for(200ms);
  return window.evaluate("(e => e.hasAttribute('title') ? e.title : null)(document.querySelector(" +
                         ui::js_template_literal(selector) + "))");
}

// True when a vertical line of the picture, halfway across the gap after the cell, holds one colour
// over the row's whole height: no text of the cell runs into its neighbour.
::testing::AssertionResult gap_is_clear(WindowDriver& window, const Picture& picture, double scale,
                                         const std::string& cell) {
  const json box = box_of(window, cell);
  if (!box.is_array()) return ::testing::AssertionFailure() << "no " << cell;
  const int x = static_cast<int>((box[2].get<double>() + 3) * scale);
  const Rgb first = picture.at(x, static_cast<int>((box[1].get<double>() + 1) * scale));
  for (double y = box[1].get<double>() + 1; y < box[3].get<double>() - 1; y += 1.0 / scale) {
    const Rgb here = picture.at(x, static_cast<int>(y * scale));
    if (here.r != first.r || here.g != first.g || here.b != first.b) {
      return ::testing::AssertionFailure() << "text in the gap after " << cell << " at y " << y;
    }
  }
  return ::testing::AssertionSuccess();
}

// Long CompIDs stay inside their columns, cut short, with the whole text as the cell's tooltip
// when hovered; a long ClOrdID value and a long word in the timeline's Detail wrap inside their
// columns.
TEST(AppWindow, LongTextsStayInTheirColumnsWithTheWholeTextAsATooltip) {
  const std::string client_order_id = "CLORD-2024-0001-ALGO-ENGINE-SLICE-000042-XYZ";
  const std::string word = "averyveryveryverylongunbrokenwordthatcannotfitintothedetailcolumn";
  RealWindow window(app::App, WINDOW);
  paste_and_process(window,
                    "8=FIX.4.4|9=5|35=D|49=ALGO_ENGINE|56=EXCH_GW_A|52=20240101-12:00:00|11=" + client_order_id +
                        "|55=MSFT|58=" + word + "|10=000|\n8=FIX.4.4|9=5|35=G|49=A|56=B|10=000|",
                    2);
  window.click(timeline_row(1));
  ASSERT_TRUE(window.wait_for_count(DETAIL_ROWS, 10));
  window.click(".panel-detail h2");
  pump_for(400ms);
  window.settle();

  const std::string sender = timeline_row(1) + " span:nth-child(2)";
  const std::string target = timeline_row(1) + " span:nth-child(3)";
  const std::string value = std::string(DETAIL_ROWS) + ":nth-child(7) span:nth-child(3)";
  ASSERT_EQ(window.text(value), client_order_id);
  EXPECT_EQ(title_on_hover(window, sender), "ALGO_ENGINE");
  EXPECT_EQ(title_on_hover(window, target), "EXCH_GW_A");
  EXPECT_EQ(title_on_hover(window, value), nullptr);
  for (const std::string& wrapped : {timeline_row(1) + " .cell-detail", value}) {
    EXPECT_EQ(window.evaluate("(e => e.scrollWidth <= e.clientWidth && e.clientHeight > 20)(document.querySelector(" +
                              ui::js_template_literal(wrapped) + "))"),
              true)
        << wrapped << " wraps inside its column";
  }
  // Out of the way of every hover colour, for the picture.
  window.move_to(6, 6);
  pump_for(400ms);
  window.settle();

  ASSERT_TRUE(window.snapshot("app_window_long_texts.png"));
  const Picture picture("app_window_long_texts.png");
  ASSERT_TRUE(picture.ok());
  const double scale = picture.width() / window.evaluate("innerWidth").get<double>();
  EXPECT_TRUE(gap_is_clear(window, picture, scale, sender));
  EXPECT_TRUE(gap_is_clear(window, picture, scale, target));
  EXPECT_TRUE(gap_is_clear(window, picture, scale, value));
  // The longest message name overflows its column: the badge ends at the cell's edge.
  const std::string badge_cell = timeline_row(2) + " span:nth-child(4)";
  ASSERT_EQ(window.text(badge_cell), "OrderCancelReplaceRequest");
  EXPECT_LE(box_of(window, badge_cell + " .badge")[2].get<double>(), box_of(window, badge_cell)[2].get<double>());
  EXPECT_TRUE(gap_is_clear(window, picture, scale, badge_cell));
}

// The cells of a column whose text is cut: wider or taller inside than their box, or ending in an
// ellipsis on one line. Each as its text.
std::vector<std::string> cut_cells(WindowDriver& window, const std::string& selector) {
  const json cut = window.evaluate(
      "[...document.querySelectorAll(" + ui::js_template_literal(selector) + ")].filter(c => {"
      " const s = getComputedStyle(c);"
      " return c.scrollWidth > c.clientWidth || c.scrollHeight > c.clientHeight ||"
      " (s.textOverflow === 'ellipsis' && s.whiteSpace === 'nowrap' && c.textContent !== ''); })"
      ".map(c => c.textContent)");
  return cut.is_array() ? cut.get<std::vector<std::string>>() : std::vector<std::string>{"(no answer)"};
}

struct FitCase {
  const char* name;
  ui::LogicalSize size;
  // The sample, or a pasted engine log with 40-character ClOrdIDs and long Text values.
  bool engine_log;
  // The timeline row selected: an order with its ClOrdID, SendingTime and (engine log) Text.
  int order_row;
};

// At the usual and at a small window size, with short and with 40-character ClOrdIDs: no value
// in the detail table and no Client order ID in the timeline is cut; they wrap. A cell that still
// clips shows a tooltip only while its text is cut: a Sender too long has one, a badge that fits
// none. No horizontal scroll bar covers the timeline's last row.
TEST(AppWindow, ValuesAndClientOrderIdsWrapWhileOnlyCutCellsHaveTooltips) {
  const FitCase cases[] = {{"sample_1280x900", {1280.0, 900.0}, false, 5},
                           {"sample_1024x680", {1024.0, 680.0}, false, 5},
                           {"long_ids_1280x900", {1280.0, 900.0}, true, 3},
                           {"long_ids_1024x680", {1024.0, 680.0}, true, 3}};
  for (const FitCase& c : cases) {
    SCOPED_TRACE(c.name);
    RealWindow window(app::App, {"Tagwright", c.size});
    int rows = 15;
    if (c.engine_log) {
      const std::string log = test_support::engine_log({.bytes = 12'000, .long_client_order_ids = true});
      rows = static_cast<int>(parser::parse_messages(log).size());
      paste_and_process(window, log, rows);
    } else {
      window.click("button.btn-sample");
      ASSERT_TRUE(window.wait_for_count(TIMELINE_ROWS, rows));
    }
    window.click(timeline_row(c.order_row));
    ASSERT_TRUE(window.wait_for("document.querySelector('.panel-detail .tbl-body .tbl-row') !== null"));
    window.settle();

    // Every value is there whole: the selected order's ClOrdID in both tables, and no cell cut.
    const std::string client_order_id = window.text(timeline_row(c.order_row) + " > span:nth-child(5)");
    ASSERT_EQ(client_order_id.size(), c.engine_log ? 40u : 13u);
    const std::vector<std::string> values = texts(window, std::string(DETAIL_ROWS) + " > span:nth-child(3)");
    EXPECT_NE(std::find(values.begin(), values.end(), client_order_id), values.end());
    EXPECT_EQ(cut_cells(window, std::string(TIMELINE_ROWS) + " > span:nth-child(5)"), std::vector<std::string>{});
    EXPECT_EQ(cut_cells(window, std::string(DETAIL_ROWS) + " > span:nth-child(3)"), std::vector<std::string>{});
    ASSERT_TRUE(window.snapshot(std::string("cells_fit_") + c.name + ".png"));

    // A badge that fits has no tooltip; a Sender is cut only in the engine log ("ALGO_ENGINE"),
    // and only then shows its text as a tooltip.
    const std::string badge = timeline_row(1) + " .badge";
    ASSERT_EQ(window.evaluate("(e => e.scrollWidth <= e.clientWidth)(document.querySelector(" +
                              ui::js_template_literal(badge) + "))"),
              true);
    EXPECT_EQ(title_on_hover(window, badge), nullptr);
    EXPECT_EQ(window.evaluate("document.querySelector(" + ui::js_template_literal(timeline_row(1) + " > span:nth-child(4)") +
                              ").hasAttribute('title')"),
              false);
    const std::string sender = timeline_row(c.order_row) + " > span:nth-child(2)";
    const bool sender_cut = window.evaluate("(e => e.scrollWidth > e.clientWidth)(document.querySelector(" +
                                            ui::js_template_literal(sender) + "))") == true;
    EXPECT_EQ(sender_cut, c.engine_log);
    EXPECT_EQ(title_on_hover(window, sender), sender_cut ? json(window.text(sender)) : json(nullptr));

    // The timeline scrolled to its end: its last row lies whole inside the list's viewport, with no
    // horizontal scroll bar under it, and is what the pointer finds at the row's bottom edge.
    window.evaluate("(b => { b.scrollTop = b.scrollHeight; })(document.querySelector('.panel-timeline .tbl-body'))");
    window.settle();
    const json last = window.evaluate(
        "(b => { const r = b.querySelector('[aria-rowindex=\"" + std::to_string(rows + 1) + "\"]');"
        " if (r === null) return null; const v = b.getBoundingClientRect(), x = r.getBoundingClientRect();"
        " return [x.bottom <= v.top + b.clientTop + b.clientHeight + 0.5, b.scrollWidth <= b.clientWidth,"
        " document.elementFromPoint((x.left + x.right) / 2, x.bottom - 2).closest('.tbl-row') === r]; })"
        "(document.querySelector('.panel-timeline .tbl-body'))");
    EXPECT_EQ(last, json({true, true, true})) << "inside the viewport, no horizontal scroll, not covered";
  }
}

// Bidirectional controls and zero-width characters show as marks in both tables, so that a value
// cannot pass for another; Raw Text and Copy keep the exact bytes.
TEST(AppWindow, InvisibleFormatCharactersShowAsMarksWhileRawTextAndCopyKeepTheBytes) {
  const std::string chunk = "8=FIX.4.4|9=5|35=D|49=A\u200BB|56=EXEC|11=\u202Eexe.live\u202C|10=000|";
  RealWindow window(app::App, WINDOW);
  paste_and_process(window, chunk, 1);
  const std::string client_order_id = timeline_row(1) + " span:nth-child(5)";
  EXPECT_EQ(window.text(client_order_id), "U+202Eexe.liveU+202C");
  EXPECT_EQ(window.text(timeline_row(1) + " span:nth-child(2)"), "AU+200BB");
  EXPECT_EQ(texts(window, ".panel-timeline .format-mark"), (std::vector<std::string>{"U+200B", "U+202E", "U+202C"}));
  // A mark takes room on the screen.
  EXPECT_EQ(window.evaluate(
                "[...document.querySelectorAll('.format-mark')].every(m => m.getBoundingClientRect().width > 10)"),
            true);

  window.click(timeline_row(1));
  ASSERT_TRUE(window.wait_for_count(DETAIL_ROWS, 7));
  EXPECT_EQ(texts(window, ".panel-detail .format-mark"), (std::vector<std::string>{"U+200B", "U+202E", "U+202C"}));
  EXPECT_EQ(window.text(std::string(DETAIL_ROWS) + ":nth-child(6) span:nth-child(3)"), "U+202Eexe.liveU+202C");

  window.click(".view-tabs .tab-btn:nth-child(2)");
  ASSERT_TRUE(window.wait_for_text(".raw-text-toolbar button", "Copy"));
  const std::string expected = format::raw_text(parser::parse_message(chunk));
  EXPECT_EQ(window.text("pre.raw-text"), expected);
  window.click(".raw-text-toolbar button");
  std::string clipboard;
  EXPECT_TRUE(pump_until([&] { return (clipboard = window.read_clipboard()) == expected; }))
      << "the clipboard holds " << json(clipboard).dump();
}

// A screen reader reads the timeline as a grid. The grid takes the focus; only focus from the
// keyboard shows a ring, so a mouse user sees the same screen as before.
TEST(AppWindow, TheTimelineIsAGridThatShowsAFocusRingOnlyForTheKeyboard) {
  RealWindow window(app::App, WINDOW);
  window.click("button.btn-sample");
  ASSERT_TRUE(window.wait_for_count(TIMELINE_ROWS, 15));
  const std::string grid = ".panel-timeline .table-wrap";
  EXPECT_EQ(window.evaluate("(g => [g.role, g.ariaRowCount, g.tabIndex])(document.querySelector('" + grid + "'))"),
            json({"grid", "16", 0}));
  EXPECT_EQ(window.evaluate("[...document.querySelectorAll('.panel-timeline [role=row]')].map(r => r.ariaRowIndex)"),
            json({"1", "2", "3", "4", "5", "6", "7", "8", "9", "10", "11", "12", "13", "14", "15", "16"}));
  EXPECT_EQ(window.count(".panel-timeline .tbl-header [role=columnheader]"), 6);
  EXPECT_EQ(window.count(".panel-timeline .tbl-row [role=gridcell]"), 15 * 6);

  window.click(timeline_row(5));
  ASSERT_TRUE(window.wait_for_count(DETAIL_ROWS, 15));
  EXPECT_EQ(window.evaluate("[...document.querySelectorAll('.panel-timeline .tbl-row')].map(r => r.ariaSelected)"
                            ".filter(s => s === 'true').length"),
            1);
  EXPECT_EQ(window.property(timeline_row(5), "ariaSelected"), "true");
  // Out of the way of every hover colour, and the transitions over.
  const auto [x, y] = window.screen_point(6, 6);
  run_command({"xdotool", "mousemove", std::to_string(x), std::to_string(y)});
  pump_for(400ms);
  window.settle();
  EXPECT_EQ(window.evaluate("document.activeElement === document.querySelector('" + grid + "')"), true);
  EXPECT_EQ(window.evaluate("document.querySelector('" + grid + "').matches(':focus-visible')"), false);

  // The grid's left edge, at half its height: its border, or the ring over it.
  auto edge = [&](const std::string& path) {
    EXPECT_TRUE(window.snapshot(path));
    const Picture picture(path);
    const double scale = picture.width() / window.evaluate("innerWidth").get<double>();
    const json box = box_of(window, grid);
    return picture.at(static_cast<int>((box[0].get<double>() + 0.5) * scale),
                      static_cast<int>((box[1].get<double>() + box[3].get<double>()) / 2 * scale));
  };
  EXPECT_TRUE(near(edge("app_window_row_clicked.png"), (Rgb{0x44, 0x47, 0x5a}))) << "no ring after a click";

  window.evaluate("document.querySelector(" + ui::js_template_literal(SKIP_HEARTBEATS) + ").focus(); null");
  window.key("Tab");
  ASSERT_TRUE(window.wait_for("document.querySelector('" + grid + "').matches(':focus-visible')"));
  window.settle();
  EXPECT_TRUE(near(edge("app_window_keyboard_focus.png"), (Rgb{0xbd, 0x93, 0xf9}))) << "a ring for the keyboard";
}

}  // namespace
}  // namespace tagwright::gui_test
