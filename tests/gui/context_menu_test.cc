// The right-click menu keeps the text actions WebKit offers, in WebKit's order, and a separator
// only between two of them; a menu with none left is not shown.

#include "ui/gtk/context_menu.h"

#include <gtest/gtest.h>

#include <vector>

#include "main_loop.h"

namespace tagwright::ui::gtk {
namespace {

// The case tables write a separator as NO_ACTION: menu_of turns that value into a separator item,
// and actions_of reads a separator item back as the same value, so the expected lists can hold
// separators.
constexpr WebKitContextMenuAction SEPARATOR = WEBKIT_CONTEXT_MENU_ACTION_NO_ACTION;

// Builds a new menu with one item per entry, in the given order; the caller owns it and unrefs it
// after each case.
WebKitContextMenu* menu_of(const std::vector<WebKitContextMenuAction>& actions) {
  WebKitContextMenu* menu = webkit_context_menu_new();
  for (const WebKitContextMenuAction action : actions) {
    webkit_context_menu_append(menu, action == SEPARATOR ? webkit_context_menu_item_new_separator()
                                                          : webkit_context_menu_item_new_from_stock_action(action));
  }
  return menu;
}

// Lists the stock action of each item in menu order, so the result can be compared with a case's
// `kept` list as it stands.
std::vector<WebKitContextMenuAction> actions_of(WebKitContextMenu* menu) {
  std::vector<WebKitContextMenuAction> actions;
  for (GList* each = webkit_context_menu_get_items(menu); each != nullptr; each = each->next) {
    actions.push_back(webkit_context_menu_item_get_stock_action(static_cast<WebKitContextMenuItem*>(each->data)));
  }
  return actions;
}

// keep_only_text_actions edits the menu in place. For example, PASTE, SEP, SEP, SELECT_ALL with
// separators at both ends becomes PASTE, SEP, SELECT_ALL: the end separators go and the two in a
// row become one.
TEST(ContextMenu, KeepsOnlyTheTextActionsWithSeparatorsBetweenThem) {
  const struct {
    const char* name;
    std::vector<WebKitContextMenuAction> offered;
    std::vector<WebKitContextMenuAction> kept;
  } cases[] = {
      {"a page with nothing selected",
       {WEBKIT_CONTEXT_MENU_ACTION_GO_BACK, WEBKIT_CONTEXT_MENU_ACTION_GO_FORWARD, WEBKIT_CONTEXT_MENU_ACTION_STOP,
        WEBKIT_CONTEXT_MENU_ACTION_RELOAD},
       {}},
      {"an editable field",
       {WEBKIT_CONTEXT_MENU_ACTION_CUT, WEBKIT_CONTEXT_MENU_ACTION_COPY, WEBKIT_CONTEXT_MENU_ACTION_PASTE,
        WEBKIT_CONTEXT_MENU_ACTION_DELETE, SEPARATOR, WEBKIT_CONTEXT_MENU_ACTION_PASTE_AS_PLAIN_TEXT,
        WEBKIT_CONTEXT_MENU_ACTION_INSERT_EMOJI, SEPARATOR, WEBKIT_CONTEXT_MENU_ACTION_SELECT_ALL, SEPARATOR,
        WEBKIT_CONTEXT_MENU_ACTION_INPUT_METHODS, WEBKIT_CONTEXT_MENU_ACTION_UNICODE},
       {WEBKIT_CONTEXT_MENU_ACTION_CUT, WEBKIT_CONTEXT_MENU_ACTION_COPY, WEBKIT_CONTEXT_MENU_ACTION_PASTE,
        WEBKIT_CONTEXT_MENU_ACTION_DELETE, SEPARATOR, WEBKIT_CONTEXT_MENU_ACTION_SELECT_ALL}},
      {"selected text, then navigation",
       {WEBKIT_CONTEXT_MENU_ACTION_COPY, SEPARATOR, WEBKIT_CONTEXT_MENU_ACTION_GO_BACK,
        WEBKIT_CONTEXT_MENU_ACTION_RELOAD},
       {WEBKIT_CONTEXT_MENU_ACTION_COPY}},
      {"separators at the ends and in a row",
       {SEPARATOR, WEBKIT_CONTEXT_MENU_ACTION_PASTE, SEPARATOR, SEPARATOR, WEBKIT_CONTEXT_MENU_ACTION_SELECT_ALL,
        SEPARATOR},
       {WEBKIT_CONTEXT_MENU_ACTION_PASTE, SEPARATOR, WEBKIT_CONTEXT_MENU_ACTION_SELECT_ALL}},
      {"only separators", {SEPARATOR, SEPARATOR}, {}},
  };
  // GTK is set up once, before the first menu is built.
  gui_test::ensure_gtk();
  for (const auto& c : cases) {
    // Names the failing case in any message, since all cases share one test.
    SCOPED_TRACE(c.name);
    WebKitContextMenu* menu = menu_of(c.offered);
    // The result is true only when something is left: "only separators" and the navigation-only
    // page both give false.
    EXPECT_EQ(keep_only_text_actions(menu), !c.kept.empty());
    EXPECT_EQ(actions_of(menu), c.kept);
    // Each case's menu is released before the next one is built.
    g_object_unref(menu);
  }
}

}  // namespace
}  // namespace tagwright::ui::gtk
