#pragma once

// Text put on the system clipboard byte for byte. gtk_clipboard_set_text keeps its text as a C
// string and hands it out as one, so a message holding a NUL lost everything after it; here the
// bytes are kept with their length, and a reader asking for UTF-8 gets every one of them.

#include <string>

#include <gtk/gtk.h>

namespace tagwright::ui::gtk {

// Owns `clipboard` with `text`, offered under every text target. UTF8_STRING and
// text/plain;charset=utf-8 carry the bytes exactly as given (NULs, invalid UTF-8 and line ends
// included); the older targets (STRING, TEXT, COMPOUND_TEXT, plain ASCII) are converted by GTK,
// which cannot carry a NUL and ends their text there.
void put_exact_text(GtkClipboard* clipboard, std::string text);

}  // namespace tagwright::ui::gtk
