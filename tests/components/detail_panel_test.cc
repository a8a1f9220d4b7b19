/*
 * Tests the detail panel through a test renderer. With nothing selected, it shows a header and a
 * hint; with a message, it shows Table and Raw Text tabs over a field table or a raw view with a
 * copy button. A Detail fixture owns the selected record and the skip flag as signals, the way a
 * parent would, and tests drive the panel only through those signals, clicks, checkbox changes and
 * scrolls. The cases cover the skip filter, copying, cutting of long values, message text kept as
 * text, re-rendering only for another record, rows kept near the view for large messages, grid
 * roles, and the way from a linking field to the row it names.
 */
#include "components/detail/detail_panel.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "app/sample_messages.h"
#include "format/raw_text.h"
#include "format/shown_text.h"
#include "parser/parse_message.h"
#include "ui/test_renderer.h"
#include "ui/tooltip_when_cut.h"

namespace tagwright::components::detail {
namespace {

using parser::FixMessage;
using ui::TestNode;
using ui::texts;

// The name under which the renderer counts the panel's renders.
constexpr std::string_view NAME = detail_panel.name;

// The detail panel mounted under a parent that owns the selected message and the flag, the way
// the main view does.
struct Detail {
  ui::TestRenderer r;
  // Starts empty; the constructor sets it before mounting, so the first render already sees the
  // initial message.
  ui::Signal<std::shared_ptr<const FixMessage>> message = r.signal(std::shared_ptr<const FixMessage>());
  ui::Signal<bool> skip = r.signal(false);

  explicit Detail(std::optional<FixMessage> initial = std::nullopt) {
    message.set(shared(std::move(initial)));
    // The root reads the message signal each time it renders and passes the current record on as a
    // prop, so setting it renders the root again.
    r.mount({"test::root", [m = message, s = skip] {
               return detail_panel({.message = m.get(), .skip_common_fields = s});
             }});
  }

  // nullopt becomes a null pointer, which the panel shows as nothing selected.
  static std::shared_ptr<const FixMessage> shared(std::optional<FixMessage> message) {
    return message ? std::make_shared<const FixMessage>(std::move(*message)) : nullptr;
  }
  // Sets the record, then steps, so the panel has rendered the change before the test looks.
  void select(std::shared_ptr<const FixMessage> next) {
    message.set(std::move(next));
    r.step();
  }
  void select(std::optional<FixMessage> next) { select(shared(std::move(next))); }
  std::vector<std::string> shown_tags() const { return r.texts(".tbl-body .tbl-row .tag-num"); }
  const TestNode& checkbox() const { return r.get(".header-actions input"); }
  // Finds a tab by its label and throws when none matches, so a missing tab fails the test instead
  // of reading a null node.
  const TestNode& tab(std::string_view text) const {
    for (const TestNode* button : r.query_all(".view-tabs button")) {
      if (button->text_content() == text) return *button;
    }
    throw std::runtime_error("no tab " + std::string(text));
  }
  const TestNode& copy_button() const { return r.get(".raw-text-toolbar button"); }
};

// The sample at index 4: a NewOrderSingle whose 15 fields the tests below rely on, with
// TimeInForce as the 14th.
FixMessage new_order() { return parser::parse_message(app::SAMPLE_MESSAGES[4]); }

TEST(DetailPanel, NothingSelectedShowsTheHeaderAndTheHint) {
  Detail d;
  const TestNode& panel = d.r.get("div.panel-detail");
  // Only the header and the hint: neither tabs nor table exist until a message is selected.
  ASSERT_EQ(panel.children().size(), 2u);
  EXPECT_EQ(d.r.get(".panel-header h2").text_content(), "Detail");
  EXPECT_EQ(d.r.get(".panel-header .header-actions label.check-label").text_content(), " Skip common fields");
  EXPECT_EQ(d.checkbox().attr("type"), "checkbox");
  EXPECT_FALSE(d.checkbox().checked());
  EXPECT_EQ(panel.children()[1]->attr("class"), "empty-state");
  EXPECT_EQ(panel.children()[1]->text_content(), "Click a message in the timeline to view its fields.");
  EXPECT_EQ(d.r.query(".view-tabs"), nullptr);
  EXPECT_EQ(d.r.query(".table-wrap"), nullptr);
}

TEST(DetailPanel, SelectedMessageShowsTabsAndOneRowPerField) {
  const FixMessage message = new_order();
  Detail d(message);
  const TestNode& panel = d.r.get("div.panel-detail");
  ASSERT_EQ(panel.children().size(), 3u);
  EXPECT_EQ(panel.children()[1]->attr("class"), "view-tabs");
  EXPECT_EQ(d.r.texts(".view-tabs button"), (std::vector<std::string>{"Table", "Raw Text"}));
  EXPECT_EQ(d.tab("Table").attr("class"), "tab-btn tab-active");
  EXPECT_EQ(d.tab("Raw Text").attr("class"), "tab-btn");
  EXPECT_EQ(d.r.query(".empty-state"), nullptr);

  const TestNode& wrap = *panel.children()[2];
  EXPECT_EQ(wrap.attr("class"), "table-wrap");
  EXPECT_EQ(wrap.children().at(0)->attr("class"), "tbl-header tbl-detail-row");
  EXPECT_EQ(d.r.texts(".tbl-header span"),
            (std::vector<std::string>{"Tag", "Tag Description", "Value", "Value Description"}));
  EXPECT_EQ(wrap.children().at(1)->attr("class"), "tbl-body");

  const auto rows = d.r.query_all(".tbl-body .tbl-row");
  // One row per parsed field, in message order; each cell shows the parsed field's own text.
  ASSERT_EQ(rows.size(), message.fields.size());
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const parser::FixField field = message.fields[i];
    SCOPED_TRACE("field " + std::string(field.tag));
    EXPECT_EQ(rows[i]->attr("class"), "tbl-row tbl-detail-row");
    EXPECT_FALSE(rows[i]->listens(ui::EventType::click));
    const auto cells = rows[i]->children();
    ASSERT_EQ(cells.size(), 4u);
    EXPECT_EQ(cells[0]->attr("class"), "tag-num");
    EXPECT_EQ(cells[0]->text_content(), field.tag);
    ASSERT_EQ(cells[1]->children().size(), 1u);
    EXPECT_EQ(cells[1]->children()[0]->text_content(), field.tag_name);
    EXPECT_EQ(cells[2]->text_content(), field.value);
    EXPECT_EQ(cells[3]->text_content(), field.value_description);
  }
  // Two rows spelled out.
  EXPECT_EQ(texts({rows[2]->children()[0], rows[2]->children()[1], rows[2]->children()[2], rows[2]->children()[3]}),
            (std::vector<std::string>{"35", "MsgType", "D", "NewOrderSingle"}));
  EXPECT_EQ(texts({rows[13]->children()[0], rows[13]->children()[1], rows[13]->children()[2]}),
            (std::vector<std::string>{"59", "TimeInForce", "0"}));
}

TEST(DetailPanel, TagBadgesAreColouredByTag) {
  // 9999 is not a known tag, so its badge reads Unknown. The expected classes show which tags get
  // a colour and which stay slate.
  Detail d(parser::parse_message("8=FIX.4.4|9=1|35=8|49=A|52=t|11=c|55=S|54=1|150=F|9999=x|10=0|"));
  struct Expected {
    const char* tag;
    const char* badge_class;
    const char* badge_text;
  };
  const Expected expected[] = {
      {"8", "badge badge-slate", "BeginString"},   {"9", "badge badge-slate", "BodyLength"},
      {"35", "badge badge-orange", "MsgType"},     {"49", "badge badge-blue", "SenderCompID"},
      {"52", "badge badge-teal", "SendingTime"},   {"11", "badge badge-slate", "ClOrdID"},
      {"55", "badge badge-purple", "Symbol"},      {"54", "badge badge-green", "Side"},
      {"150", "badge badge-yellow", "ExecType"},   {"9999", "badge badge-slate", "Unknown"},
      {"10", "badge badge-slate", "CheckSum"},
  };
  const auto badges = d.r.query_all(".tbl-row .badge");
  ASSERT_EQ(badges.size(), std::size(expected));
  for (std::size_t i = 0; i < badges.size(); ++i) {
    SCOPED_TRACE(expected[i].tag);
    EXPECT_EQ(badges[i]->attr("class"), expected[i].badge_class);
    EXPECT_EQ(badges[i]->text_content(), expected[i].badge_text);
  }
}

TEST(DetailPanel, SkipCommonFieldsFiltersTheTableOnly) {
  Detail d(new_order());
  // change acts like the user ticking the box: the panel sets the parent's skip signal, which this
  // test reads back.
  d.r.change(d.checkbox(), true);
  EXPECT_TRUE(d.skip.get());
  EXPECT_TRUE(d.checkbox().checked());
  // Of the 15 fields, 8 remain. MsgType is the first remaining row, so the first badge found is
  // its orange one.
  EXPECT_EQ(d.shown_tags(), (std::vector<std::string>{"35", "11", "21", "38", "40", "54", "55", "59"}));
  EXPECT_EQ(d.r.get(".tbl-row .badge").attr("class"), "badge badge-orange") << "MsgType stays, orange";

  // The raw text keeps every field.
  d.r.click(d.tab("Raw Text"));
  EXPECT_EQ(d.r.get("pre.raw-text").text_content(), format::raw_text(new_order()));

  d.r.click(d.tab("Table"));
  d.r.change(d.checkbox(), false);
  EXPECT_FALSE(d.skip.get());
  // Unticking brings back all 15 rows.
  EXPECT_EQ(d.shown_tags().size(), 15u);
}

TEST(DetailPanel, OnlyCommonFieldsWhileSkippingLeaveAnEmptyTable) {
  // Every field here is one the filter skips, so the table keeps its header but draws an empty
  // body. No hint appears, since a message is still selected.
  Detail d(parser::parse_message("8=FIX.4.1|9=49|34=2|49=EXEC|52=20121105-23:24:37|56=BANZAI|10=228|"));
  d.skip.set(true);
  d.r.step();
  EXPECT_TRUE(d.shown_tags().empty());
  EXPECT_NE(d.r.query(".tbl-header"), nullptr);
  EXPECT_TRUE(d.r.get(".tbl-body").children().empty());
  EXPECT_EQ(d.r.query(".empty-state"), nullptr);
}

TEST(DetailPanel, RawTextViewShowsTheMessageAsTextWithACopyButton) {
  const FixMessage message = new_order();
  Detail d(message);
  d.r.click(d.tab("Raw Text"));
  EXPECT_EQ(d.tab("Table").attr("class"), "tab-btn");
  EXPECT_EQ(d.tab("Raw Text").attr("class"), "tab-btn tab-active");
  EXPECT_EQ(d.r.query(".table-wrap"), nullptr);

  const TestNode& panel = d.r.get("div.panel-detail");
  ASSERT_EQ(panel.children().size(), 3u);
  const TestNode& wrap = *panel.children()[2];
  EXPECT_EQ(wrap.attr("class"), "raw-text-wrap");
  ASSERT_EQ(wrap.children().size(), 2u);
  EXPECT_EQ(wrap.children()[0]->attr("class"), "raw-text-toolbar");
  EXPECT_EQ(wrap.children()[1]->tag(), "pre");
  EXPECT_EQ(wrap.children()[1]->attr("class"), "raw-text");
  EXPECT_EQ(wrap.children()[1]->text_content(), format::raw_text(message));
  // Raw Text begins with the message name, then one indented "Name(tag) >> value" line per field.
  EXPECT_TRUE(wrap.children()[1]->text_content().starts_with("NewOrderSingle:\n  BeginString(8) >> FIX.4.1\n"));
  EXPECT_EQ(d.copy_button().tag(), "button");
  EXPECT_EQ(d.copy_button().attr("class"), "btn btn-copy");
  EXPECT_EQ(d.copy_button().text_content(), "Copy");
}

TEST(DetailPanel, CopyWritesTheRawTextAndTurnsTheButtonIntoCopied) {
  const FixMessage message = new_order();
  Detail d(message);
  d.r.click(d.tab("Raw Text"));
  d.r.click(d.copy_button());
  ASSERT_EQ(d.r.copied_texts().size(), 1u);
  EXPECT_EQ(d.r.copied_texts()[0], format::raw_text(message));
  // The copy must reach the renderer's clipboard record without running any script in the page.
  EXPECT_TRUE(d.r.scripts().empty()) << "the text goes to the clipboard through the program, not the page";
  EXPECT_EQ(d.copy_button().attr("class"), "btn btn-copied");
  EXPECT_EQ(d.copy_button().text_content(), "Copied!");

  // Copy again: another write, still "Copied!".
  d.r.click(d.copy_button());
  EXPECT_EQ(d.r.copied_texts().size(), 2u);
  EXPECT_EQ(d.copy_button().text_content(), "Copied!");

  // "Copied!" stays while another message is shown in the raw view...
  d.select(parser::parse_message(app::SAMPLE_MESSAGES[0]));
  EXPECT_EQ(d.copy_button().text_content(), "Copied!");
  // ...and Copy then copies that message.
  d.r.click(d.copy_button());
  EXPECT_EQ(d.r.copied_texts().back(), format::raw_text(parser::parse_message(app::SAMPLE_MESSAGES[0])));

  // "Table" leaves it; "Raw Text" resets it.
  d.r.click(d.tab("Table"));
  d.r.click(d.tab("Raw Text"));
  EXPECT_EQ(d.copy_button().attr("class"), "btn btn-copy");
  EXPECT_EQ(d.copy_button().text_content(), "Copy");
}

TEST(DetailPanel, RawTextTabWhileShowingRawTextResetsCopied) {
  Detail d(new_order());
  d.r.click(d.tab("Raw Text"));
  d.r.click(d.copy_button());
  ASSERT_EQ(d.copy_button().text_content(), "Copied!");
  d.r.click(d.tab("Raw Text"));
  EXPECT_EQ(d.copy_button().text_content(), "Copy");
  EXPECT_EQ(d.copy_button().attr("class"), "btn btn-copy");
}

// Whatever a message holds, the clipboard receives its raw text byte for byte.
TEST(DetailPanel, CopyDeliversExactlyTheRawTextForAwkwardValues) {
  // Values with backslashes, backticks, template-like text, quotes, markup, carriage returns, tabs
  // and Unicode line separators, each of which the copy must carry unchanged.
  const char* values[] = {
      "back\\slash",      "back`tick",           "${alert(1)}",        "$${x}$",
      "cr\rlf\r\nend",    "trailing\\",          "\\`\\${",            "`${`}`",
      "</script><b>x</b>", "quote\"single'",     "line\u2028sep\u2029end", "emoji \U0001F600",
      "tab\tinside",      "\\r\\n as text",
  };
  for (const char* value : values) {
    SCOPED_TRACE(value);
    const FixMessage message = parser::parse_message(std::string("8=FIX.4.4|35=D|58=") + value + "|");
    Detail d(message);
    d.r.click(d.tab("Raw Text"));
    d.r.click(d.copy_button());
    ASSERT_EQ(d.r.copied_texts().size(), 1u);
    const std::string copied = d.r.copied_texts()[0];
    EXPECT_EQ(copied, format::raw_text(message));
    // Besides matching raw_text, the value itself must appear unchanged inside the copy.
    EXPECT_NE(copied.find(value), std::string::npos);
  }
}

// A value too long to read is shown cut, with the count of what is left out, in the table and in
// Raw Text; only its row offers "Copy value", and both copies take the whole value.
TEST(DetailPanel, ALongValueIsShownCutAndCopiedWhole) {
  // The value is the two-byte prefix plus SHOWN_CHARACTERS + 41,999 x's. The shown part keeps the
  // prefix plus SHOWN_CHARACTERS − 1 x's, so the prefix counts as one character, and 41,999 + 1 =
  // 42,000 characters are left out.
  const std::string long_value = "\xC3\xA9" + std::string(format::SHOWN_CHARACTERS + 41'999, 'x');
  const FixMessage message = parser::parse_message("35=D|11=ORD1|58=" + long_value + "|55=MSFT");
  Detail d(message);
  const auto rows = d.r.query_all(".tbl-body .tbl-row");
  ASSERT_EQ(rows.size(), 4u);
  const std::string shown = "\xC3\xA9" + std::string(format::SHOWN_CHARACTERS - 1, 'x');
  const TestNode& value = *rows[2]->children()[2];
  // The cell's text joins the cut value, the "more characters" note and the "Copy value" button's
  // label.
  EXPECT_EQ(value.text_content(), shown + "\u2026 42,000 more charactersCopy value");
  EXPECT_EQ(d.r.texts(".tbl-row .more-characters"), std::vector<std::string>{"\u2026 42,000 more characters"});
  const auto copy_buttons = d.r.query_all(".tbl-row .copy-value-btn");
  ASSERT_EQ(copy_buttons.size(), 1u) << "only the long value offers a copy";
  EXPECT_EQ(copy_buttons[0]->parent(), &value);
  EXPECT_EQ(rows[3]->children()[2]->text_content(), "MSFT");

  d.r.click(*copy_buttons[0]);
  EXPECT_EQ(d.r.copied_texts(), std::vector<std::string>{long_value});

  d.r.click(d.tab("Raw Text"));
  const std::string raw = d.r.get("pre.raw-text").text_content();
  EXPECT_EQ(raw, format::shown_raw_text(message));
  EXPECT_NE(raw.find("Text(58) >> " + shown + "\u2026 42,000 more characters\n"), std::string::npos);
  // The raw view is cut too: it stays under SHOWN_CHARACTERS + 200 characters although the value
  // alone is 42,000 characters longer than what is shown.
  EXPECT_LT(raw.size(), format::SHOWN_CHARACTERS + 200);
  d.r.click(d.copy_button());
  ASSERT_EQ(d.r.copied_texts().size(), 2u);
  // Copy in the raw view takes the full raw_text, not the cut text on screen.
  EXPECT_EQ(d.r.copied_texts()[1], format::raw_text(message));
  EXPECT_NE(d.r.copied_texts()[1].find(long_value), std::string::npos);
}

TEST(DetailPanel, RawTextChosenWithNothingSelectedShowsOnlyTheHeader) {
  Detail d(new_order());
  d.r.click(d.tab("Raw Text"));
  // Selecting nothing while Raw Text is chosen leaves only the header: unlike the first test, no
  // hint appears.
  d.select(std::nullopt);
  const TestNode& panel = d.r.get("div.panel-detail");
  ASSERT_EQ(panel.children().size(), 1u);
  EXPECT_EQ(panel.children()[0]->attr("class"), "panel-header");

  // Selecting again opens the raw view straight away.
  d.select(new_order());
  EXPECT_NE(d.r.query("pre.raw-text"), nullptr);
  EXPECT_EQ(d.tab("Raw Text").attr("class"), "tab-btn tab-active");
}

TEST(DetailPanel, RawTextWritesUnknownTagsBareAndEmptyValuesWithTheSeparator) {
  Detail d(parser::parse_message("8=FIX.4.4|35=D|9999=x|58=|"));
  d.r.click(d.tab("Raw Text"));
  // The unknown 9999 has no name and is written bare. The empty Text keeps its " >> ", and the
  // last line has no newline after it.
  EXPECT_EQ(d.r.get("pre.raw-text").text_content(),
            "NewOrderSingle:\n  BeginString(8) >> FIX.4.4\n  MsgType(35) >> D [NewOrderSingle]\n  9999 >> x\n"
            "  Text(58) >> ");
}

TEST(DetailPanel, MessageTextsReachThePageAsText) {
  const std::string markup = "<img src=x onerror=alert(1)>";
  // "<b>=</b>" parses as a field whose tag is "<b>" and whose value is "</b>"; both must appear as
  // text.
  Detail d(parser::parse_message("8=FIX.4.4|35=D|58=" + markup + "|<b>=</b>|"));
  EXPECT_EQ(d.r.query("img"), nullptr);
  EXPECT_EQ(d.r.query("b"), nullptr);
  const auto rows = d.r.query_all(".tbl-body .tbl-row");
  ASSERT_EQ(rows.size(), 4u);
  EXPECT_EQ(rows[2]->children()[2]->text_content(), markup);
  EXPECT_EQ(rows[3]->children()[0]->text_content(), "<b>");
  EXPECT_EQ(rows[3]->children()[2]->text_content(), "</b>");
  d.r.click(d.tab("Raw Text"));
  EXPECT_EQ(d.r.query("img"), nullptr);
  EXPECT_NE(d.r.get("pre.raw-text").text_content().find(markup), std::string::npos);
}

// Props compare the record by pointer: the same record given again renders nothing, another one
// renders the panel even when equal member by member (comparing thousands of fields would cost
// more than the render).
TEST(DetailPanel, OnlyAnotherRecordRendersThePanelAgain) {
  Detail d;
  const auto order = std::make_shared<const FixMessage>(new_order());
  d.select(order);
  // Two renders: one at mount with nothing selected, and one for the selected order.
  ASSERT_EQ(d.r.render_count(NAME), 2u);
  struct Step {
    const char* what;
    std::shared_ptr<const FixMessage> message;
    std::size_t renders;
  };
  // An equal copy is a different pointer, so it renders again; null after null is unchanged, so it
  // does not.
  const Step steps[] = {
      {"the same record", order, 0},
      {"an equal copy", std::make_shared<const FixMessage>(*order), 1},
      {"another message", std::make_shared<const FixMessage>(parser::parse_message(app::SAMPLE_MESSAGES[7])), 1},
      {"nothing", nullptr, 1},
      {"nothing again", nullptr, 0},
  };
  for (const Step& step : steps) {
    SCOPED_TRACE(step.what);
    const std::size_t root = d.r.render_count("test::root"), renders = d.r.render_count(NAME);
    d.message.set(step.message);
    d.r.step();
    // The root renders on every step, so any panel render that is skipped comes from comparing
    // props.
    EXPECT_EQ(d.r.render_count("test::root"), root + 1) << "the parent rendered";
    EXPECT_EQ(d.r.render_count(NAME), renders + step.renders);
  }
}

// A market data snapshot can hold thousands of fields: only the rows in and near view are in the
// page, and the filter and the raw text behave as with a short message.
TEST(DetailPanel, MessagesWithThousandsOfFieldsPutOnlyTheRowsNearTheViewIntoThePage) {
  constexpr std::size_t ENTRIES = 3000;
  constexpr double ROW_HEIGHT = 25.0;
  std::string chunk = "8=FIX.4.4|9=1|35=W|34=1|49=MD|52=20240101-00:00:00|56=C|";
  for (std::size_t i = 0; i < ENTRIES; ++i) chunk += "270=" + std::to_string(i) + "|";
  chunk += "10=000|";
  const FixMessage message = parser::parse_message(chunk);
  const std::size_t total = message.fields.size();
  // Seven fields before the entries, 3,000 entries and CheckSum: 3,008 fields.
  ASSERT_EQ(total, ENTRIES + 8);

  Detail d(message);
  d.r.scroll(d.r.get(".tbl-body"), 0, 400, ROW_HEIGHT);
  auto spacer_total = [&] {
    double sum = 0;
    for (const TestNode* child : d.r.get(".tbl-body").children()) sum += child->height().value_or(0);
    return sum;
  };
  auto rows = d.r.query_all(".tbl-body .tbl-row");
  // Only rows in and near the view are in the page: at least 16 and fewer than 300 of 3,008.
  ASSERT_LT(rows.size(), 300u);
  ASSERT_GE(rows.size(), 16u);
  EXPECT_EQ(rows[0]->children()[0]->text_content(), "8");
  // Spacer heights plus the rendered rows must add up to every row's height: 3,008 × 25 = 75,200.
  EXPECT_DOUBLE_EQ(spacer_total() + static_cast<double>(rows.size()) * ROW_HEIGHT, total * ROW_HEIGHT);

  // Scrolled down by 1,000 row heights, so the rows around field index 1,000 are in the page.
  d.r.scroll(d.r.get(".tbl-body"), 1000 * ROW_HEIGHT, 400, ROW_HEIGHT);
  std::vector<std::string> values;
  for (const TestNode* row : d.r.query_all(".tbl-body .tbl-row")) values.push_back(row->children()[2]->text_content());
  // Field 1000 is the value 993 (seven fields come before the first entry).
  EXPECT_NE(std::find(values.begin(), values.end(), "993"), values.end());

  d.r.change(d.checkbox(), true);
  d.r.scroll(d.r.get(".tbl-body"), 0, 400, ROW_HEIGHT);
  rows = d.r.query_all(".tbl-body .tbl-row");
  ASSERT_FALSE(rows.empty());
  EXPECT_EQ(rows[0]->children()[0]->text_content(), "35");
  // With skip on, MsgType comes first and the first entry, 270=0, follows it directly.
  EXPECT_EQ(rows[1]->children()[2]->text_content(), "0");
  // 35 plus the 3,000 entries remain: 3,001 × 25 = 75,025.
  EXPECT_DOUBLE_EQ(spacer_total() + static_cast<double>(rows.size()) * ROW_HEIGHT, (ENTRIES + 1) * ROW_HEIGHT);

  d.r.click(d.tab("Raw Text"));
  // Raw Text is not cut down to the visible rows; it holds every field.
  EXPECT_EQ(d.r.get("pre.raw-text").text_content(), format::raw_text(message));
}

// The field table is a grid for screen readers, like the timeline but not focusable. The tag and
// its name's badge stay on one line, marked for the page to give them a tooltip when their text is
// cut; the Value and Value Description wrap instead. No cell carries a tooltip of its own: the
// page sets one only on a cell it cuts. Invisible format characters show as marks in the table
// while the raw text keeps the exact bytes.
TEST(DetailPanel, TheFieldTableIsAGridWhoseValuesWrapAndWhoseOneLineCellsMayShowTooltips) {
  const FixMessage message = parser::parse_message("8=FIX.4.4|35=D|11=\u202Eexe.live\u202C|9999=|");
  Detail d(message);
  const TestNode& grid = d.r.get(".table-wrap");
  EXPECT_EQ(grid.attr("role"), "grid");
  EXPECT_EQ(grid.attr("tabindex"), std::nullopt);
  // Four body rows plus the header row give 5.
  EXPECT_EQ(grid.attr("aria-rowcount"), "5");
  EXPECT_EQ(d.r.get(".tbl-header").attr("role"), "row");
  EXPECT_EQ(d.r.get(".tbl-header").attr("aria-rowindex"), "1");
  for (const TestNode* cell : d.r.get(".tbl-header").children()) EXPECT_EQ(cell->attr("role"), "columnheader");

  const auto rows = d.r.query_all(".tbl-body .tbl-row");
  ASSERT_EQ(rows.size(), 4u);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(rows[i]->attr("role"), "row");
    // Body rows are numbered from 2 because the header is row 1, and none carries a selection
    // state.
    EXPECT_EQ(rows[i]->attr("aria-rowindex"), std::to_string(i + 2));
    EXPECT_EQ(rows[i]->attr("aria-selected"), std::nullopt);
    for (const TestNode* cell : rows[i]->children()) EXPECT_EQ(cell->attr("role"), "gridcell");
  }
  const auto msg_type = rows[1]->children();
  const std::string when_cut(ui::TOOLTIP_WHEN_CUT_ATTRIBUTE);
  // An empty attribute marks the one-line tag cell, so the page may add a tooltip when its text is
  // cut.
  EXPECT_EQ(msg_type[0]->attr(when_cut), "") << "the tag";
  EXPECT_EQ(msg_type[1]->attr(when_cut), std::nullopt) << "the badge, not its cell";
  EXPECT_EQ(d.r.get(".tbl-row .badge").attr(when_cut), "");
  // Value and Value Description wrap, so they never need the tooltip mark.
  for (std::size_t column : {2u, 3u}) {
    EXPECT_EQ(msg_type[column]->attr("class"), "cell-wrap") << "column " << column + 1;
    EXPECT_EQ(msg_type[column]->attr(when_cut), std::nullopt) << "column " << column + 1;
  }
  for (const TestNode* cell : d.r.query_all(".tbl-row span")) {
    EXPECT_EQ(cell->attr("title"), std::nullopt) << cell->text_content();
  }
  const auto disguised = rows[2]->children();
  // Each invisible format character is drawn as a visible "U+" mark, while the raw view below
  // keeps the exact bytes.
  EXPECT_EQ(disguised[2]->text_content(), "U+202Eexe.liveU+202C");
  EXPECT_EQ(d.r.texts(".tbl-row .format-mark"), (std::vector<std::string>{"U+202E", "U+202C"}));

  d.r.click(d.tab("Raw Text"));
  EXPECT_NE(d.r.get("pre.raw-text").text_content().find("\u202Eexe.live\u202C"), std::string::npos);
  EXPECT_EQ(d.r.query(".format-mark"), nullptr);
}

}  // namespace
}  // namespace tagwright::components::detail

namespace tagwright::components::detail {
namespace {

// The link of a message on the field that carries it: a button to the row the link names, or a
// note that the log lacks it; nothing before the answer is in, nor without a way to go.
TEST(DetailPanel, TheLinkingFieldOffersTheWayToTheMessageItNames) {
  struct Case {
    const char* name;
    std::string message;
    std::optional<FoundLink> link;
    bool can_go;
    std::string row_tag;  // empty: no row offers anything
    std::string shown;
  };
  const std::string reject = "8=FIX.4.4|9=5|35=3|49=B|56=A|34=3|45=2|58=why|10=000|";
  const std::string business = "8=FIX.4.4|9=5|35=j|49=B|56=A|34=3|45=0|379=O1|10=000|";
  const std::string resend = "8=FIX.4.4|9=5|35=2|49=B|56=A|34=3|7=2|16=0|10=000|";
  // A link found through 45, the field a reject uses to name another message.
  const session::MessageLink by_seq{"45", session::LinkKind::rejected_message};
  // target 7 means the linked message is row 7; a null target means the log lacks it. A null link
  // means the answer is not in yet, and can_go false leaves go_to_row unset.
  const Case cases[] = {
      {"a reject whose message is in the log", reject, FoundLink{by_seq, 7}, true, "45", "Go to rejected message"},
      {"a reject whose message is not", reject, FoundLink{by_seq, std::nullopt}, true, "45", "not in this log"},
      {"a BusinessMessageReject by its business id", business,
       FoundLink{{"379", session::LinkKind::rejected_message}, 0}, true, "379", "Go to rejected message"},
      {"a ResendRequest's first number", resend, FoundLink{{"7", session::LinkKind::sequence_number}, 1}, true, "7",
       "Go to"},
      {"an answer not in yet", reject, std::nullopt, true, "", ""},
      {"no way to go", reject, FoundLink{by_seq, 7}, false, "", ""},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    ui::TestRenderer r;
    std::vector<std::size_t> went;
    const auto message = std::make_shared<const FixMessage>(parser::parse_message(c.message));
    // The lambda captures the case, the record and went by reference; a fresh renderer per case
    // keeps them within one loop pass.
    r.mount({"test::root", [&, skip = r.signal(false)] {
               DetailPanelProps props{.message = message, .skip_common_fields = skip, .link = c.link};
               // go_to_row is set only when the case can go; without it, the panel offers neither
               // a button nor a note.
               if (c.can_go) props.go_to_row = [&went](std::size_t row) { went.push_back(row); };
               return detail_panel(props);
             }});
    std::vector<const TestNode*> offered = r.query_all(".panel-detail .go-to-btn");
    // Buttons and notes are gathered together, so the cases check that exactly one of them is
    // offered.
    for (const TestNode* note : r.query_all(".panel-detail .link-missing")) offered.push_back(note);
    if (c.row_tag.empty()) {
      EXPECT_TRUE(offered.empty());
      continue;
    }
    ASSERT_EQ(offered.size(), 1u);
    // button → description cell → row, whose first cell is the tag.
    EXPECT_EQ(offered[0]->parent()->parent()->children()[0]->text_content(), c.row_tag);
    EXPECT_EQ(offered[0]->text_content(), c.shown);
    r.click(*offered[0]);
    // Clicking the note must not navigate; clicking the button reports the link's target row
    // exactly once.
    if (c.link->target) {
      EXPECT_EQ(went, std::vector<std::size_t>{*c.link->target});
    } else {
      EXPECT_TRUE(went.empty());
    }
  }
}

}  // namespace
}  // namespace tagwright::components::detail
