// The page runtime in the real web view, fed hand-written edit batches: what each edit does to
// the DOM, which messages the page sends back for real input, and what the page refuses to do.

#include <gtest/gtest.h>

#include <array>
#include <cstdint>
#include <string>
#include <vector>

#include "raw_page.h"
#include "ui/page_script.h"

namespace tagwright::gui_test {
namespace {

using nlohmann::json;

// Batches that put a small tree up first, then the edit under test, then a question to the page.
struct EditCase {
  const char* name;
  const char* setup;
  const char* edit;
  const char* question;
  const char* answer;
};

const EditCase EDIT_CASES[] = {
    {"elements and texts are built and attached where the inserts say",
     R"([["element", 1, "div"], ["set_attr", 1, "class", "panel"], ["element", 2, "span"],
         ["text", 3, "hello"], ["insert", 2, 3, null], ["insert", 1, 2, null], ["insert", 0, 1, null]])",
     "[]", "document.querySelector('div.panel > span').textContent", R"("hello")"},
    {"set_attr replaces a value and remove_attr drops it",
     R"([["element", 1, "div"], ["set_attr", 1, "class", "a"], ["set_attr", 1, "title", "t"], ["insert", 0, 1, null]])",
     R"([["set_attr", 1, "class", "b c"], ["remove_attr", 1, "title"]])",
     "[document.body.firstChild.className, document.body.firstChild.hasAttribute('title')]", R"(["b c", false])"},
    {"set_text changes the text node in place",
     R"([["element", 1, "p"], ["text", 2, "before"], ["insert", 1, 2, null], ["insert", 0, 1, null]])",
     R"([["set_text", 2, "after"]])",
     "[document.querySelector('p').textContent, document.querySelector('p').childNodes.length]", R"(["after", 1])"},
    {"insert before a sibling moves a node that is already attached",
     R"([["element", 1, "ul"], ["element", 2, "li"], ["text", 3, "a"], ["element", 4, "li"], ["text", 5, "b"],
         ["insert", 2, 3, null], ["insert", 4, 5, null], ["insert", 1, 2, null], ["insert", 1, 4, null],
         ["insert", 0, 1, null]])",
     R"([["insert", 1, 4, 2]])", "document.querySelector('ul').textContent", R"("ba")"},
    {"set_height gives a spacer its height in pixels",
     R"([["element", 1, "div"], ["insert", 0, 1, null]])", R"([["set_height", 1, 1234.5]])",
     "document.body.firstChild.style.height", R"("1234.5px")"},
    {"markup in a text stays text",
     R"([["element", 1, "div"], ["insert", 0, 1, null]])",
     R"([["text", 2, "<img src=x onerror=\"window.hit=1\"><b>bold</b>"], ["insert", 1, 2, null]])",
     "[document.querySelectorAll('img, b').length, document.body.firstChild.textContent, window.hit === undefined]",
     R"([0, "<img src=x onerror=\"window.hit=1\"><b>bold</b>", true])"},
    {"markup in an attribute stays an attribute value",
     R"([["element", 1, "div"], ["insert", 0, 1, null]])",
     R"([["set_attr", 1, "title", "\"><img src=x onerror=\"window.hit=1\">"]])",
     "[document.querySelectorAll('img').length, document.body.firstChild.title]",
     R"([0, "\"><img src=x onerror=\"window.hit=1\">"])"},
    {"inline event handler attributes are never set",
     R"([["element", 1, "button"], ["insert", 0, 1, null]])",
     R"([["set_attr", 1, "onclick", "window.hit=1"], ["set_attr", 1, "ONMOUSEOVER", "window.hit=1"]])",
     "[document.body.firstChild.attributes.length, (document.body.firstChild.click(), window.hit === undefined)]",
     "[0, true]"},
    {"remove detaches a subtree; later edits of its ids are skipped and the rest still applies",
     R"([["element", 1, "div"], ["element", 2, "span"], ["text", 3, "x"], ["insert", 2, 3, null],
         ["insert", 1, 2, null], ["insert", 0, 1, null], ["element", 4, "p"], ["insert", 0, 4, null]])",
     R"([["remove", 1], ["set_text", 3, "ghost"], ["insert", 0, 2, null], ["text", 5, "still"], ["insert", 4, 5, null]])",
     "[document.body.textContent, document.querySelectorAll('div, span').length]", R"(["still", 0])"},
    {"an edit of an unknown kind is skipped",
     R"([["element", 1, "div"], ["insert", 0, 1, null]])",
     R"([["inner_html", 1, "<b>x</b>"], ["set_attr", 1, "class", "after"]])",
     "[document.body.firstChild.className, document.querySelectorAll('b').length]", R"(["after", 0])"},
    {"a script element from a batch never runs: the page allows no inline script",
     "[]", R"([["element", 1, "script"], ["text", 2, "window.hit = 1"], ["insert", 1, 2, null], ["insert", 0, 1, null]])",
     "window.hit === undefined", "true"},
    {"a style element applies: the stylesheet arrives that way",
     R"([["element", 1, "div"], ["set_attr", 1, "class", "styled"], ["insert", 0, 1, null]])",
     R"([["element", 2, "style"], ["text", 3, ".styled { width: 123px; color: rgb(1, 2, 3); }"], ["insert", 2, 3, null],
         ["insert", 0, 2, 1]])",
     "[getComputedStyle(document.querySelector('.styled')).width, getComputedStyle(document.querySelector('.styled')).color]",
     R"json(["123px", "rgb(1, 2, 3)"])json"},
};

TEST(PageRuntime, EachEditDoesWhatItSays) {
  for (const auto& c : EDIT_CASES) {
    SCOPED_TRACE(c.name);
    RawPage page;
    page.apply(json::parse(c.setup));
    page.apply(json::parse(c.edit));
    EXPECT_EQ(page.driver().evaluate(c.question), json::parse(c.answer));
    EXPECT_EQ(page.messages_of("painted").size(), 2u);
  }
}

TEST(PageRuntime, ControlledValuesAreWrittenOnlyWhenTheyDiffer) {
  RawPage page;
  page.apply(json::parse(R"([["element", 1, "textarea"], ["set_prop", 1, "value", "hello world"],
                             ["element", 2, "input"], ["set_attr", 2, "type", "checkbox"],
                             ["insert", 0, 1, null], ["insert", 0, 2, null]])"));
  auto& d = page.driver();
  d.evaluate("const t = document.querySelector('textarea'); t.focus(); t.setSelectionRange(3, 5); null");

  // The same value again: the element is not written, so the selection stays.
  page.apply(json::parse(R"([["set_prop", 1, "value", "hello world"]])"));
  EXPECT_EQ(d.evaluate("[document.querySelector('textarea').selectionStart, document.querySelector('textarea').selectionEnd]"),
            json::parse("[3, 5]"));

  page.apply(json::parse(R"([["set_prop", 1, "value", "bye"], ["set_prop", 2, "checked", true]])"));
  EXPECT_EQ(d.property("textarea", "value"), "bye");
  EXPECT_EQ(d.property("input", "checked"), true);
  page.apply(json::parse(R"([["set_prop", 2, "checked", false]])"));
  EXPECT_EQ(d.property("input", "checked"), false);
}

TEST(PageRuntime, AClickIsReportedForTheNearestListeningNode) {
  RawPage page;
  page.apply(json::parse(R"([
    ["element", 1, "button"], ["element", 2, "span"], ["set_attr", 2, "class", "inner"], ["text", 3, "press me"],
    ["insert", 2, 3, null], ["insert", 1, 2, null], ["listen", 1, "click"], ["insert", 0, 1, null],
    ["element", 4, "p"], ["set_attr", 4, "class", "quiet"], ["text", 5, "nobody listens here"],
    ["insert", 4, 5, null], ["insert", 0, 4, null],
    ["element", 6, "button"], ["set_attr", 6, "class", "deaf"], ["text", 7, "unlistened"], ["insert", 6, 7, null],
    ["listen", 6, "click"], ["unlisten", 6, "click"], ["insert", 0, 6, null]
  ])"));
  auto& d = page.driver();
  d.click("p.quiet");
  d.click("button.deaf");
  d.click("span.inner");
  ASSERT_TRUE(page.wait_message("click"));
  pump_for(100ms);
  const auto clicks = page.messages_of("click");
  ASSERT_EQ(clicks.size(), 1u);
  EXPECT_EQ(clicks[0], json::parse(R"({"type": "click", "id": 1})"));
}

// A real right click is reported for the nearest node listening to it, and reported before the
// web view builds its menu, which it still goes on to show: the program has heard of the click by
// the time it adds its own items. A right click where nobody listens reports nothing.
TEST(PageRuntime, ARightClickIsReportedBeforeTheMenuOpens) {
  RawPage page;
  page.apply(json::parse(R"([
    ["element", 1, "div"], ["set_attr", 1, "class", "row"], ["element", 2, "span"], ["set_attr", 2, "class", "cell"],
    ["text", 3, "right-click me"], ["insert", 2, 3, null], ["insert", 1, 2, null],
    ["listen", 1, "click"], ["listen", 1, "contextmenu"], ["insert", 0, 1, null],
    ["element", 4, "p"], ["set_attr", 4, "class", "quiet"], ["text", 5, "nobody listens here"],
    ["insert", 4, 5, null], ["insert", 0, 4, null]
  ])"));
  // Per menu the view built, the right clicks the page had reported by then.
  std::vector<std::size_t> reported_at_menu;
  page.page().on_context_menu([&](WebKitContextMenu* menu) {
    reported_at_menu.push_back(page.messages_of("contextmenu").size());
    // Something to show, so that the view opens the menu; closed again below.
    webkit_context_menu_append(menu, webkit_context_menu_item_new_separator());
  });
  auto& d = page.driver();
  const auto right_click_and_close = [&](const char* selector) {
    const std::size_t menus = reported_at_menu.size();
    d.click(selector, 3);
    EXPECT_TRUE(pump_until([&] { return reported_at_menu.size() > menus; })) << "no menu for " << selector;
    d.key("Escape");
    pump_for(100ms);
  };
  right_click_and_close("span.cell");
  right_click_and_close("p.quiet");
  const auto reported = page.messages_of("contextmenu");
  ASSERT_EQ(reported.size(), 1u);
  EXPECT_EQ(reported[0], json::parse(R"({"type": "contextmenu", "id": 1})"));
  EXPECT_EQ(reported_at_menu, (std::vector<std::size_t>{1, 1}));
  EXPECT_TRUE(page.messages_of("click").empty()) << "a right click is no click";
}

TEST(PageRuntime, TypingReportsTheWholeValueAndACheckboxItsState) {
  RawPage page;
  page.apply(json::parse(R"([
    ["element", 1, "textarea"], ["listen", 1, "input"], ["insert", 0, 1, null],
    ["element", 2, "input"], ["set_attr", 2, "type", "checkbox"], ["listen", 2, "change"], ["insert", 0, 2, null]
  ])"));
  auto& d = page.driver();
  d.click("textarea");
  d.type("a\"b");
  ASSERT_TRUE(pump_until([&] {
    const auto inputs = page.messages_of("input");
    return !inputs.empty() && inputs.back()["value"] == "a\"b";
  })) << "typing was not reported";
  for (const auto& input : page.messages_of("input")) EXPECT_EQ(input["id"], 1);

  d.click("input");
  ASSERT_TRUE(pump_until([&] { return page.messages_of("change").size() == 1; }));
  d.click("input");
  ASSERT_TRUE(pump_until([&] { return page.messages_of("change").size() == 2; }));
  const auto changes = page.messages_of("change");
  EXPECT_EQ(changes[0], json::parse(R"({"type": "change", "id": 2, "checked": true})"));
  EXPECT_EQ(changes[1], json::parse(R"({"type": "change", "id": 2, "checked": false})"));
}

TEST(PageRuntime, AnInputValueThatIsNotWellFormedArrivesWithReplacementCharacters) {
  RawPage page;
  page.apply(json::parse(R"([["element", 1, "textarea"], ["listen", 1, "input"], ["insert", 0, 1, null]])"));
  page.driver().evaluate("const t = document.querySelector('textarea'); t.value = 'a\\ud800b\\udc00c\\u{1F600}';"
                         " t.dispatchEvent(new Event('input', {bubbles: true})); null");
  ASSERT_TRUE(page.wait_message("input"));
  EXPECT_EQ(page.messages_of("input")[0]["value"], "a\uFFFDb\uFFFDc\U0001F600");
}

// A 200 px high windowed list: a spacer of 400 px standing for rows 0..19, rows 20..69 of 20 px
// (row 27 wraps and is 45 px), and a spacer of 300 px below.
json windowed_list_ops() {
  json ops = json::parse(R"([
    ["element", 1, "style"],
    ["text", 2, ".list { height: 200px; overflow-y: auto; } .row { height: 20px; } .tall { height: 45px; }"],
    ["insert", 1, 2, null], ["insert", 0, 1, null],
    ["element", 3, "div"], ["set_attr", 3, "class", "list"], ["listen", 3, "scroll"], ["rows", 3, 20],
    ["element", 4, "div"], ["set_height", 4, 400], ["insert", 3, 4, null]
  ])");
  for (int row = 20; row < 70; ++row) {
    const int id = 100 + row;
    ops.push_back({"element", id, "div"});
    ops.push_back({"set_attr", id, "class", row == 27 ? "row tall" : "row"});
    ops.push_back({"insert", 3, id, nullptr});
  }
  ops.push_back({"element", 5, "div"});
  ops.push_back({"set_height", 5, 300});
  ops.push_back({"insert", 3, 5, nullptr});
  ops.push_back({"insert", 0, 3, nullptr});
  return ops;
}

// The members of a scroll report that do not depend on the window's width.
json where(const json& report) {
  json out = report;
  out.erase("width");
  out.erase("heights");
  out.erase("type");
  out.erase("id");
  out.erase("n");
  return out;
}

double list_top(RawPage& page) { return page.driver().evaluate("document.querySelector('.list').scrollTop").get<double>(); }

TEST(PageRuntime, AWindowedListReportsTheRowAtTheTopOfItsViewportAndTheHeightOfEveryRow) {
  RawPage page;
  page.apply(windowed_list_ops());

  // Known without the user scrolling: reported once the batch is in. The viewport's top is at the
  // top of the spacer above the rows.
  auto scrolls = page.messages_of("scroll");
  ASSERT_EQ(scrolls.size(), 1u);
  EXPECT_EQ(where(scrolls[0]), json::parse(R"({"top": 0, "height": 200, "first": 20, "at": "top_spacer",
                                               "fraction": 0, "at_end": false})"));
  std::vector<double> heights(50, 20.0);
  heights[7] = 45.0;
  EXPECT_EQ(scrolls[0]["heights"], json(heights));

  // A batch that changes nothing the list reports sends nothing more.
  page.apply(json::parse(R"([["set_attr", 3, "title", "unchanged viewport"]])"));
  EXPECT_EQ(page.messages_of("scroll").size(), 1u);

  // 430 px down: row 20 ends at 420, row 21 starts 10 px above the viewport's top.
  page.driver().evaluate("document.querySelector('.list').scrollTop = 430; null");
  ASSERT_TRUE(pump_until([&] { return page.messages_of("scroll").size() == 2; }));
  EXPECT_EQ(where(page.messages_of("scroll")[1]),
            json::parse(R"({"top": 430, "height": 200, "first": 20, "at": "row", "row": 21, "offset": -10,
                            "at_end": false})"));

  // Into the spacer below the rows (it starts at 400 + 49 * 20 + 45 = 1425): 75 of its 300 px.
  page.driver().evaluate("document.querySelector('.list').scrollTop = 1500; null");
  ASSERT_TRUE(pump_until([&] { return page.messages_of("scroll").size() == 3; }));
  EXPECT_EQ(where(page.messages_of("scroll")[2]),
            json::parse(R"({"top": 1500, "height": 200, "first": 20, "at": "bottom_spacer", "fraction": 0.25,
                            "at_end": false})"));
}

// A batch that changes the heights around the rows in view (a corrected estimate) leaves the
// row the user is looking at exactly where it was; a row the program asks for is put where it asks.
TEST(PageRuntime, AWindowedListKeepsTheRowInViewWhereItWasAndPlacesTheRowsItIsAskedFor) {
  RawPage page;
  page.apply(windowed_list_ops());
  page.driver().evaluate("document.querySelector('.list').scrollTop = 430; null");
  ASSERT_TRUE(pump_until([&] { return page.messages_of("scroll").size() == 2; }));

  // The spacer above grows to 1000 px: row 21 stays 10 px above the viewport's top.
  page.apply(json::parse(R"([["set_height", 4, 1000]])"));
  EXPECT_EQ(list_top(page), 1030);
  EXPECT_EQ(where(page.messages_of("scroll").back())["row"], 21);
  EXPECT_EQ(where(page.messages_of("scroll").back())["offset"], -10);

  // Rows 20 and 21 leave the window: the first one left, row 22, is where it was.
  const double row22 = page.driver().evaluate("document.querySelectorAll('.row')[2].getBoundingClientRect().top").get<double>();
  page.apply(json::parse(R"([["remove", 120], ["remove", 121], ["set_height", 4, 440], ["rows", 3, 22]])"));
  EXPECT_EQ(page.driver().evaluate("document.querySelectorAll('.row')[0].getBoundingClientRect().top").get<double>(), row22);

  // Asked for: row 30 at the viewport's top, 5 px down.
  page.apply(json::parse(R"([["scroll_to_row", 3, 30, 5, "top"]])"));
  EXPECT_EQ(where(page.messages_of("scroll").back())["row"], 29) << "row 29's last 5 px show above row 30";
  // Asked in answer to a report the user has scrolled past since: dropped, the view stays.
  const double before_stale = list_top(page);
  const std::uint64_t stale = page.messages_of("scroll").front()["n"].get<std::uint64_t>();
  ASSERT_LT(stale, page.messages_of("scroll").back()["n"].get<std::uint64_t>());
  page.apply(json::array({json::array({"scroll_to_row", 3, 60, 0, "top", stale})}));
  EXPECT_EQ(list_top(page), before_stale);
  // Asked for: row 60 in view, moving as little as it takes: its bottom at the viewport's bottom.
  page.apply(json::parse(R"([["scroll_to_row", 3, 60, 0, "nearest"]])"));
  EXPECT_EQ(page.driver().evaluate("(l => { const r = l.querySelectorAll('.row')[38].getBoundingClientRect();"
                                   " return r.bottom - l.getBoundingClientRect().bottom; })(document.querySelector('.list'))"),
            0);

  // Scrolled to the very end, it stays at the end whatever the batch adds.
  page.driver().evaluate("{ const l = document.querySelector('.list'); l.scrollTop = l.scrollHeight; } null");
  pump_for(100ms);
  page.apply(json::parse(R"([["set_height", 5, 900]])"));
  EXPECT_EQ(page.driver().evaluate("(l => l.scrollTop + l.clientHeight === l.scrollHeight)(document.querySelector('.list'))"),
            true);
}

// Navigation keys on a node that listens to them reach the program with the number of rows that
// fit in the list's viewport, and do not scroll the list by themselves.
TEST(PageRuntime, NavigationKeysReachTheNodeThatListensAndDoNotScroll) {
  RawPage page;
  json ops = windowed_list_ops();
  ops.push_back({"set_attr", 3, "tabindex", "0"});
  ops.push_back({"listen", 3, "keydown", {"ArrowUp", "ArrowDown", "PageUp", "PageDown", "Home", "End"}});
  page.apply(ops);
  page.driver().click(".list .row");
  const double top = list_top(page);
  for (const char* key : {"Next", "End", "Down", "Home"}) page.driver().key(key);
  ASSERT_TRUE(pump_until([&] { return page.messages_of("keydown").size() == 4; }));
  std::vector<std::string> keys;
  for (const json& message : page.messages_of("keydown")) {
    keys.push_back(message["key"].get<std::string>());
    EXPECT_EQ(message["id"], 3);
    // 200 px over rows of 20.5 px on average.
    EXPECT_EQ(message["page_rows"], 9);
  }
  EXPECT_EQ(keys, (std::vector<std::string>{"PageDown", "End", "ArrowDown", "Home"}));
  EXPECT_EQ(list_top(page), top);
  // Other keys are left alone.
  page.driver().key("a");
  pump_for(100ms);
  EXPECT_EQ(page.messages_of("keydown").size(), 4u);
}

TEST(PageRuntime, TheWindowHasTheDescribedTitleAndInnerSize) {
  const struct {
    ui::WindowDescription description;
    const char* inner_size;
  } cases[] = {
      {{"First", {640.0, 480.0}}, "[640, 480]"},
      {{"Zweites Fenster ✓", {1280.0, 900.0}}, "[1280, 900]"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.description.title);
    RawPage page(c.description);
    EXPECT_EQ(gtk_window_get_title(page.driver().window()), c.description.title);
    EXPECT_EQ(page.driver().evaluate("[innerWidth, innerHeight]"), json::parse(c.inner_size));
  }
}

// Every way a page could be replaced: all refused, and what the page holds stays.
TEST(PageRuntime, ThePageNeverNavigatesAway) {
  const struct {
    const char* name;
    const char* attempt;
  } cases[] = {
      {"a script sets location to a local file", "location.href = 'file:///etc/passwd'"},
      {"a script sets location to a web page", "location.assign('https://example.com/')"},
      {"a script reloads the page", "location.reload()"},
      {"a script changes the fragment", "location.hash = '#elsewhere'"},
      {"window.open", "window.opened = window.open('https://example.com/'); null"},
      {"a link is followed", "document.querySelector('a.web').click()"},
      {"a form is submitted", "document.querySelector('form').submit()"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    RawPage page;
    page.apply(json::parse(R"([
      ["element", 1, "a"], ["set_attr", 1, "class", "web"], ["set_attr", 1, "href", "file:///etc/passwd"],
      ["text", 2, "a link"], ["insert", 1, 2, null], ["insert", 0, 1, null],
      ["element", 3, "form"], ["set_attr", 3, "action", "https://example.com/"], ["insert", 0, 3, null]
    ])"));
    auto& d = page.driver();
    d.evaluate("window.marker = 'still here'; null");
    d.evaluate(c.attempt);
    pump_for(300ms);
    EXPECT_EQ(d.evaluate("[location.href, window.marker, document.querySelector('a.web').textContent]"),
              json::parse(R"(["tagwright://app/", "still here", "a link"])"));
    EXPECT_EQ(page.messages_of("ready").size(), 1u) << "the page was loaded again";
  }
}

TEST(PageRuntime, ARealClickOnALinkLeavesThePageInPlace) {
  RawPage page;
  page.apply(json::parse(R"([
    ["element", 1, "a"], ["set_attr", 1, "href", "https://example.com/"], ["set_attr", 1, "target", "_blank"],
    ["text", 2, "new window"], ["insert", 1, 2, null], ["insert", 0, 1, null],
    ["element", 3, "a"], ["set_attr", 3, "href", "file:///etc/passwd"], ["set_attr", 3, "class", "file"],
    ["text", 4, "a file"], ["insert", 3, 4, null], ["insert", 0, 3, null],
    ["element", 5, "a"], ["set_attr", 5, "href", "https://example.com/"], ["set_attr", 5, "class", "web"],
    ["text", 6, "a web page"], ["insert", 5, 6, null], ["insert", 0, 5, null]
  ])"));
  auto& d = page.driver();
  d.evaluate("window.marker = 'still here'; null");
  d.click("a[target]");
  d.click("a.file");
  d.click("a.web");
  pump_for(300ms);
  EXPECT_EQ(d.evaluate("[location.href, window.marker]"), json::parse(R"(["tagwright://app/", "still here"])"));
  EXPECT_EQ(page.messages_of("ready").size(), 1u);
}

// The clipboard API needs a secure context; the policy lets nothing in, not even from the page's
// own origin: an image, a stylesheet link or a fetch is refused and reported as a violation.
TEST(PageRuntime, ThePageIsASecureContextThatLoadsNothing) {
  RawPage page;
  auto& d = page.driver();
  EXPECT_EQ(d.evaluate("[isSecureContext, typeof navigator.clipboard.writeText]"),
            json::parse(R"([true, "function"])"));
  d.evaluate("window.violations = []; document.addEventListener('securitypolicyviolation',"
             " e => window.violations.push(e.effectiveDirective)); null");
  page.apply(json::parse(R"([
    ["element", 1, "img"], ["set_attr", 1, "src", "tagwright://app/image.png"], ["insert", 0, 1, null],
    ["element", 2, "link"], ["set_attr", 2, "rel", "stylesheet"], ["set_attr", 2, "href", "tagwright://app/x.css"],
    ["insert", 0, 2, null]
  ])"));
  d.evaluate("fetch('tagwright://app/').catch(() => {}); null");
  ASSERT_TRUE(d.wait_for("window.violations.length >= 3"));
  EXPECT_EQ(d.evaluate("window.violations.sort()"), json::parse(R"(["connect-src", "img-src", "style-src-elem"])"));
}

// The harness's snapshot is what the web view paints: a page-filling colour and a block of
// another colour where the layout puts it.
TEST(PageRuntime, ASnapshotHoldsWhatThePagePaints) {
  RawPage page;
  page.apply(json::parse(R"([
    ["element", 1, "style"],
    ["text", 2, "body { margin: 0; background: rgb(10, 200, 30); } .block { margin: 100px 0 0 200px; width: 50px; height: 40px; background: rgb(250, 20, 120); }"],
    ["insert", 1, 2, null], ["insert", 0, 1, null],
    ["element", 3, "div"], ["set_attr", 3, "class", "block"], ["insert", 0, 3, null]
  ])"));
  const std::string path = testing::TempDir() + "page_runtime_snapshot.png";
  ASSERT_TRUE(page.driver().snapshot(path));
  cairo_surface_t* image = cairo_image_surface_create_from_png(path.c_str());
  ASSERT_EQ(cairo_surface_status(image), CAIRO_STATUS_SUCCESS);
  EXPECT_EQ(cairo_image_surface_get_width(image), 640);
  EXPECT_EQ(cairo_image_surface_get_height(image), 480);
  auto pixel = [&](int x, int y) {
    const unsigned char* data = cairo_image_surface_get_data(image);
    const auto argb = *reinterpret_cast<const std::uint32_t*>(data + y * cairo_image_surface_get_stride(image) + x * 4);
    return std::array<int, 3>{static_cast<int>((argb >> 16) & 0xff), static_cast<int>((argb >> 8) & 0xff),
                              static_cast<int>(argb & 0xff)};
  };
  const struct {
    int x, y;
    std::array<int, 3> rgb;
  } samples[] = {{5, 5, {10, 200, 30}}, {199, 120, {10, 200, 30}}, {201, 101, {250, 20, 120}},
                 {249, 139, {250, 20, 120}}, {251, 120, {10, 200, 30}}, {630, 470, {10, 200, 30}}};
  for (const auto& sample : samples) {
    SCOPED_TRACE(testing::Message() << "at " << sample.x << "," << sample.y);
    EXPECT_EQ(pixel(sample.x, sample.y), sample.rgb);
  }
  cairo_surface_destroy(image);
}

}  // namespace
}  // namespace tagwright::gui_test
