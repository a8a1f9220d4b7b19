#include "ui/gtk/context_menu.h"

#include <vector>

namespace tagwright::ui::gtk {

bool is_text_action(WebKitContextMenuAction action) {
  switch (action) {
    case WEBKIT_CONTEXT_MENU_ACTION_CUT:
    case WEBKIT_CONTEXT_MENU_ACTION_COPY:
    case WEBKIT_CONTEXT_MENU_ACTION_PASTE:
    case WEBKIT_CONTEXT_MENU_ACTION_DELETE:
    case WEBKIT_CONTEXT_MENU_ACTION_SELECT_ALL:
      return true;
    default:
      return false;
  }
}

bool keep_only_text_actions(WebKitContextMenu* menu) {
  // The kept items, with a separator wherever WebKit had one between two of them.
  std::vector<WebKitContextMenuItem*> kept;
  bool separated = false;
  for (GList* each = webkit_context_menu_get_items(menu); each != nullptr; each = each->next) {
    auto* item = static_cast<WebKitContextMenuItem*>(each->data);
    if (webkit_context_menu_item_is_separator(item)) {
      separated = !kept.empty();
    } else if (is_text_action(webkit_context_menu_item_get_stock_action(item))) {
      if (separated) kept.push_back(webkit_context_menu_item_new_separator());
      separated = false;
      // Held across remove_all, which drops the menu's own reference.
      kept.push_back(WEBKIT_CONTEXT_MENU_ITEM(g_object_ref(item)));
    }
  }
  webkit_context_menu_remove_all(menu);
  for (WebKitContextMenuItem* item : kept) {
    // A new separator is floating and the menu takes it; a kept item gives back our reference.
    const bool ours = !g_object_is_floating(item);
    webkit_context_menu_append(menu, item);
    if (ours) g_object_unref(item);
  }
  return !kept.empty();
}

}  // namespace tagwright::ui::gtk
