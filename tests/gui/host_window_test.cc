// A small component of the test's own, run by the real runtime in the real window and driven with
// real clicks and typing: events reach the handlers, writes reach the page, and texts reach the
// page and the clipboard exactly as they are.

#include <gtest/gtest.h>

#include <algorithm>
#include <csignal>
#include <string>
#include <vector>

#include "awkward_texts.h"
#include "file_drag_source.h"
#include "real_window.h"
#include "ui/page_script.h"
#include "ui/ui.h"

namespace tagwright::gui_test {
namespace {

using nlohmann::json;
using ui::el;
using ui::Runtime;

// What the Copy button of the demo puts on the clipboard.
std::string g_copy_text;

ui::Node render_demo(const ui::NoProps&) {
  const auto count = ui::use_signal(0);
  const auto text = ui::use_signal(std::string());
  const auto flag = ui::use_signal(false);
  return el("div").children(
      el("button").cls("add").on_click([count] { count.set(count.get() + 1); }).text("Add"),
      el("span").cls("count").text(std::to_string(count.get())),
      el("textarea").cls("editor").value(text.get()).on_input([text](const std::string& value) { text.set(value); }),
      el("span").cls("mirror").text(text.get()),
      el("label").children(
          el("input").attr("type", "checkbox").checked(flag.get()).on_change([flag](bool on) { flag.set(on); }),
          " Flag"),
      el("span").cls("flag").text(flag.get() ? "on" : "off"),
      el("button").cls("copy").on_click([] { ui::eval_script(ui::clipboard_write_script(g_copy_text)); }).text("Copy"),
      el("p").cls("message").text("<img src=x onerror=\"window.hit=1\">"));
}

constexpr ui::Component<ui::NoProps> demo{"Tagwright::tests::demo", render_demo};

TEST(HostWindow, AClickRunsTheHandlerAndTheNewTextIsShown) {
  RealWindow window(demo);
  EXPECT_EQ(window.text("span.count"), "0");
  window.click("button.add");
  ASSERT_TRUE(window.wait_for_text("span.count", "1"));
  window.click("button.add");
  ASSERT_TRUE(window.wait_for_text("span.count", "2"));
}

TEST(HostWindow, TypingUpdatesAControlledTextareaWithoutMovingTheCaret) {
  RealWindow window(demo);
  window.click("textarea.editor");
  window.type("ac");
  ASSERT_TRUE(window.wait_for_text("span.mirror", "ac"));
  // Typing in the middle: were the reported value sent back to the textarea, the caret would
  // jump to the end and the "b" land after the "c".
  window.key("Left");
  window.type("b");
  ASSERT_TRUE(window.wait_for_text("span.mirror", "abc"));
  EXPECT_EQ(window.property("textarea.editor", "value"), "abc");
  EXPECT_EQ(window.property("textarea.editor", "selectionStart"), 2);
}

TEST(HostWindow, PasteWithTheKeyboardShortcutReachesTheTextarea) {
  RealWindow window(demo);
  const std::string pasted = "8=FIX.4.2|35=D|11=ABC|\n8=FIX.4.2|35=8|";
  window.set_clipboard(pasted);
  window.click("textarea.editor");
  window.key("ctrl+v");
  ASSERT_TRUE(window.wait_for_text("span.mirror", pasted));
  EXPECT_EQ(window.property("textarea.editor", "value"), pasted);
}

TEST(HostWindow, ACheckboxRoundTrips) {
  RealWindow window(demo);
  for (const bool expected : {true, false, true}) {
    SCOPED_TRACE(expected);
    window.click("input[type=checkbox]");
    ASSERT_TRUE(window.wait_for_text("span.flag", expected ? "on" : "off"));
    EXPECT_EQ(window.property("input[type=checkbox]", "checked"), expected);
  }
}

TEST(HostWindow, MarkupInATextStaysText) {
  RealWindow window(demo);
  EXPECT_EQ(window.text("p.message"), "<img src=x onerror=\"window.hit=1\">");
  EXPECT_EQ(window.count("img"), 0);
  EXPECT_EQ(window.evaluate("document.querySelector('p.message').childNodes[0].nodeType"), 3);  // a text node
  EXPECT_EQ(window.evaluate("window.hit === undefined"), true);
}

// The clipboard receives exactly the text, byte for byte, whatever it holds.
TEST(HostWindow, AScriptEvaluationPutsExactlyTheTextOnTheClipboard) {
  RealWindow window(demo);
  for (const auto& c : test_support::awkward_texts()) {
    SCOPED_TRACE(c.name);
    g_copy_text = c.text;
    window.click("button.copy");
    std::string clipboard;
    const bool arrived = pump_until([&] {
      clipboard = window.read_clipboard();
      return clipboard == c.text;
    });
    EXPECT_TRUE(arrived) << "the clipboard holds " << json(clipboard).dump();
  }
}

// WebKit's own parser reads an escaped literal back as exactly the text, including what the
// clipboard cannot carry (a NUL, a NUL before a digit, an SOH).
TEST(HostWindow, ThePageReadsATemplateLiteralBackAsExactlyTheText) {
  const struct {
    const char* name;
    std::string text;
  } cases[] = {
      {"backslashes, backticks and substitutions", "C:\\x `a` ${b} $"},
      {"CR, CRLF and the separators", "a\rb\r\nc\u2028d\u2029"},
      {"a NUL, and a NUL before a digit", std::string("a\0b\0" "1", 5)},
      {"an SOH between fields", "8=FIX.4.2\x01" "9=5\x01"},
      {"a closing script tag and an emoji", "</script>\U0001F600"},
  };
  RealWindow window(demo);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    const json read = window.evaluate(ui::js_template_literal(c.text));
    ASSERT_TRUE(read.is_string());
    EXPECT_EQ(read.get<std::string>(), c.text);
  }
}

// The web view's context menu is a GTK menu of this process, in a popup window of its own.
bool context_menu_is_open() {
  GList* toplevels = gtk_window_list_toplevels();
  bool open = false;
  for (GList* each = toplevels; each != nullptr; each = each->next) {
    GtkWidget* child = gtk_bin_get_child(GTK_BIN(each->data));
    open = open || (child != nullptr && GTK_IS_MENU(child) && gtk_widget_get_mapped(child));
  }
  g_list_free(toplevels);
  return open;
}

TEST(HostWindow, PasteFromTheContextMenuReachesTheTextarea) {
  RealWindow window(demo);
  const std::string pasted = "8=FIX.4.4|35=0|";
  window.set_clipboard(pasted);
  window.click("textarea.editor");
  window.click("textarea.editor", 3);
  ASSERT_TRUE(pump_until(context_menu_is_open)) << "no context menu opened";
  window.key("p");  // the mnemonic of its Paste item
  ASSERT_TRUE(window.wait_for_text("span.mirror", pasted));
}

// The stock actions of the menus the web view went on to show, as the view's own handler left
// them; a menu that handler refused never gets here.
gboolean note_menu(WebKitWebView*, WebKitContextMenu* menu, GdkEvent*, WebKitHitTestResult*, gpointer shown) {
  std::vector<WebKitContextMenuAction> actions;
  for (GList* each = webkit_context_menu_get_items(menu); each != nullptr; each = each->next) {
    actions.push_back(webkit_context_menu_item_get_stock_action(static_cast<WebKitContextMenuItem*>(each->data)));
  }
  static_cast<std::vector<std::vector<WebKitContextMenuAction>>*>(shown)->push_back(std::move(actions));
  return FALSE;
}

// A right click offers the text actions where there is text to act on, and nothing elsewhere:
// never Back, Forward, Stop or Reload, which would only lose the page.
TEST(HostWindow, TheContextMenuOffersOnlyWhatAppliesToTheTextUnderThePointer) {
  using Action = WebKitContextMenuAction;
  const struct {
    const char* name;
    const char* target;
    const char* prepare;             // script run before the right click
    std::vector<Action> must_offer;  // empty: no menu at all
  } cases[] = {
      {"the text input", "textarea.editor", "document.querySelector('textarea.editor').focus(); null",
       {WEBKIT_CONTEXT_MENU_ACTION_CUT, WEBKIT_CONTEXT_MENU_ACTION_COPY, WEBKIT_CONTEXT_MENU_ACTION_PASTE,
        WEBKIT_CONTEXT_MENU_ACTION_SELECT_ALL}},
      {"selected text", "p.message",
       "document.activeElement.blur(); getSelection().selectAllChildren(document.querySelector('p.message')); null",
       {WEBKIT_CONTEXT_MENU_ACTION_COPY}},
      {"a plain text with nothing selected", "span.count", "getSelection().removeAllRanges(); null", {}},
      {"a button", "button.add", "getSelection().removeAllRanges(); null", {}},
  };
  RealWindow window(demo);
  std::vector<std::vector<Action>> shown;
  g_signal_connect(window.page().web_view(), "context-menu", G_CALLBACK(note_menu), &shown);
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    shown.clear();
    window.evaluate(c.prepare);
    window.click(c.target, 3);
    if (c.must_offer.empty()) {
      pump_for(500ms);
      EXPECT_FALSE(context_menu_is_open());
      EXPECT_TRUE(shown.empty()) << "a menu of " << (shown.empty() ? 0 : shown.back().size()) << " items";
      continue;
    }
    ASSERT_TRUE(pump_until(context_menu_is_open)) << "no context menu opened";
    ASSERT_EQ(shown.size(), 1u);
    for (const Action action : c.must_offer) {
      EXPECT_NE(std::find(shown[0].begin(), shown[0].end(), action), shown[0].end()) << "action " << action;
    }
    for (const Action action : shown[0]) {
      const bool text_action = action == WEBKIT_CONTEXT_MENU_ACTION_CUT || action == WEBKIT_CONTEXT_MENU_ACTION_COPY ||
                               action == WEBKIT_CONTEXT_MENU_ACTION_PASTE ||
                               action == WEBKIT_CONTEXT_MENU_ACTION_DELETE ||
                               action == WEBKIT_CONTEXT_MENU_ACTION_SELECT_ALL ||
                               action == WEBKIT_CONTEXT_MENU_ACTION_NO_ACTION;  // a separator
      EXPECT_TRUE(text_action) << "action " << action;
    }
    EXPECT_NE(shown[0].front(), WEBKIT_CONTEXT_MENU_ACTION_NO_ACTION) << "a separator first";
    EXPECT_NE(shown[0].back(), WEBKIT_CONTEXT_MENU_ACTION_NO_ACTION) << "a separator last";
    window.key("Escape");
    ASSERT_TRUE(pump_until([] { return !context_menu_is_open(); }));
  }
  g_signal_handlers_disconnect_by_data(window.page().web_view(), &shown);
}

gboolean note_drop(GtkWidget*, GdkDragContext*, gint, gint, guint, gpointer seen) {
  *static_cast<bool*>(seen) = true;
  return FALSE;  // WebKit handles the drop as it would anyway
}

TEST(HostWindow, AFileDroppedOnTheWindowLeavesThePageInPlace) {
  RealWindow window(demo);
  window.click("button.add");
  ASSERT_TRUE(window.wait_for_text("span.count", "1"));
  bool dropped = false;
  g_signal_connect(window.page().widget(), "drag-drop", G_CALLBACK(note_drop), &dropped);

  FileDragSource source("file:///etc/hostname");
  source.drag_to(window.screen_point(200, 200));
  ASSERT_TRUE(pump_until([&] { return dropped; }, 5s)) << "the drop never reached the web view";
  pump_for(500ms);

  EXPECT_EQ(window.evaluate("location.href"), "tagwright://app/");
  // The page and the runtime's state are still there: the count goes on from 1.
  window.click("button.add");
  ASSERT_TRUE(window.wait_for_text("span.count", "2"));
}

TEST(HostWindow, NeitherAScriptNorALinkReplacesThePage) {
  RealWindow window(demo);
  window.click("button.add");
  ASSERT_TRUE(window.wait_for_text("span.count", "1"));
  // What a file dropped on the web view turns into: a navigation to the file.
  window.evaluate("location.href = 'file:///etc/passwd'; null");
  window.evaluate("window.open('https://example.com/'); null");
  pump_for(300ms);
  EXPECT_EQ(window.evaluate("location.href"), "tagwright://app/");
  // The page and the runtime's state are still there: the count goes on from 1.
  window.click("button.add");
  ASSERT_TRUE(window.wait_for_text("span.count", "2"));
}

}  // namespace
}  // namespace tagwright::gui_test

namespace tagwright::gui_test {
namespace {

TEST(HostWindow, WhenThePageProcessDiesTheNewPageShowsTheStateAsItStands) {
  RealWindow window(demo);
  window.click("button.add");
  ASSERT_TRUE(window.wait_for_text("span.count", "1"));
  Runtime* const runtime = window.host().runtime();
  const auto before = child_processes("WebKitWebProces");
  ASSERT_EQ(before.size(), 1u);
  kill(before[0], SIGKILL);
  // A new page, the same runtime: the window shows what it showed and goes on from there.
  ASSERT_TRUE(pump_until([&] { return window.host().page_loads() == 2 && window.host().settled(); }))
      << "the lost page went unnoticed";
  EXPECT_EQ(window.host().runtime(), runtime);
  ASSERT_TRUE(window.wait_for_text("span.count", "1"));
  window.click("button.add");
  ASSERT_TRUE(window.wait_for_text("span.count", "2"));
}

}  // namespace
}  // namespace tagwright::gui_test
