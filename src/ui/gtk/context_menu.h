#pragma once

// The web view's right-click menu, cut down to what applies to text: Cut, Copy, Paste, Delete and
// Select All, as WebKit offers them where the pointer is (an editable field offers them all,
// selected text offers Copy). Navigation (Back, Forward, Stop, Reload), input methods, emoji and
// everything else is dropped: the page is one document that never navigates.

#include <webkit2/webkit2.h>

namespace tagwright::ui::gtk {

// True for the stock actions the menu keeps.
bool is_text_action(WebKitContextMenuAction action);

// Removes every item of `menu` that is not a text action, and separators left at either end or
// next to each other. Returns false when nothing is left: then no menu should be shown at all.
bool keep_only_text_actions(WebKitContextMenu* menu);

}  // namespace tagwright::ui::gtk
