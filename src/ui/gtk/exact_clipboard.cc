#include "ui/gtk/exact_clipboard.h"

#include <utility>

namespace tagwright::ui::gtk {
namespace {

bool carries_utf8_as_it_is(GdkAtom target) {
  return target == gdk_atom_intern_static_string("UTF8_STRING") ||
         target == gdk_atom_intern_static_string("text/plain;charset=utf-8");
}

void hand_out(GtkClipboard*, GtkSelectionData* selection, guint, gpointer data) {
  const auto& text = *static_cast<const std::string*>(data);
  const GdkAtom target = gtk_selection_data_get_target(selection);
  if (carries_utf8_as_it_is(target)) {
    gtk_selection_data_set(selection, target, 8, reinterpret_cast<const guchar*>(text.data()),
                           static_cast<gint>(text.size()));
  } else {
    gtk_selection_data_set_text(selection, text.data(), static_cast<gint>(text.size()));
  }
}

void let_go(GtkClipboard*, gpointer data) { delete static_cast<std::string*>(data); }

}  // namespace

void put_exact_text(GtkClipboard* clipboard, std::string text) {
  GtkTargetList* list = gtk_target_list_new(nullptr, 0);
  gtk_target_list_add_text_targets(list, 0);
  gint count = 0;
  GtkTargetEntry* targets = gtk_target_table_new_from_list(list, &count);
  gtk_target_list_unref(list);
  auto* owned = new std::string(std::move(text));
  // On failure GTK has not taken the text, and will not let it go.
  if (!gtk_clipboard_set_with_data(clipboard, targets, static_cast<guint>(count), hand_out, let_go, owned)) {
    delete owned;
  }
  // As gtk_clipboard_set_text does: a clipboard manager may keep the text once the window closes.
  gtk_clipboard_set_can_store(clipboard, nullptr, 0);
  gtk_target_table_free(targets, count);
}

}  // namespace tagwright::ui::gtk
