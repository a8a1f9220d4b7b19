#include "desktop/desktop_window.h"

#include <gdk/gdkkeysyms.h>

#include <utility>

#include "desktop/file_chooser.h"

namespace tagwright::desktop {
namespace {

// How often an open file is looked at besides its change events, in milliseconds.
constexpr guint FOLLOW_EVERY = 250;

// What the window's handlers share; freed with the window.
struct Link {
  ui::gtk::HostWindow* window = nullptr;
  std::shared_ptr<app::Desktop> desktop;
  GSimpleAction* open_action = nullptr;
  GSimpleAction* copy_action = nullptr;
  GSimpleAction* copy_redacted_action = nullptr;
  GSimpleAction* find_action = nullptr;
  GSimpleAction* preferences_action = nullptr;
  GSimpleAction* session_action = nullptr;
  GSimpleAction* export_action = nullptr;
  // The tags last asked for in the export dialog, offered again by the next one.
  std::string export_tags;
  // Set between a drop we took and the data it brings.
  bool awaiting_drop = false;
  // While a file is open: its monitors and the timer that follows it where no event comes.
  std::vector<GFileMonitor*> monitors;
  guint follow_timer = 0;

  ~Link() {
    watch({});
    g_object_unref(open_action);
    g_object_unref(copy_action);
    g_object_unref(copy_redacted_action);
    g_object_unref(find_action);
    g_object_unref(preferences_action);
    g_object_unref(session_action);
    g_object_unref(export_action);
  }

  void watch(const std::vector<std::string>& files) {
    for (GFileMonitor* monitor : monitors) {
      g_signal_handlers_disconnect_by_data(monitor, this);
      g_file_monitor_cancel(monitor);
      g_object_unref(monitor);
    }
    monitors.clear();
    if (follow_timer != 0) g_source_remove(follow_timer);
    follow_timer = 0;
    if (files.empty()) return;
    for (const std::string& name : files) {
      GFile* file = g_file_new_for_path(name.c_str());
      // Moves are watched too: a rotated log is renamed away and a new one takes its name.
      if (GFileMonitor* monitor = g_file_monitor_file(file, G_FILE_MONITOR_WATCH_MOVES, nullptr, nullptr)) {
        g_signal_connect_swapped(monitor, "changed", G_CALLBACK(+[](Link* self) { self->desktop->follow(); }), this);
        monitors.push_back(monitor);
      }
      g_object_unref(file);
    }
    // Polling, for file systems that send no events, and for a last message that shows once the
    // file has been still for a while.
    follow_timer = g_timeout_add(
        FOLLOW_EVERY, +[](gpointer self) -> gboolean {
          static_cast<Link*>(self)->desktop->follow();
          return G_SOURCE_CONTINUE;
        },
        this);
  }
};

void choose_and_open(Link& link) {
  if (link.window->window() == nullptr) return;
  std::weak_ptr<app::Desktop> desktop = link.desktop;
  choose_log_files(link.window->window(), [desktop](std::vector<std::string> paths) {
    if (auto linked = desktop.lock()) open_files(*linked, std::move(paths));
  });
}

// Puts the selected message's text on the clipboard; false when nothing is selected.
bool copy_as_fix(Link& link) {
  auto text = link.desktop->selected_message_as_fix();
  if (!text) return false;
  link.window->copy_text(std::move(*text));
  return true;
}

// The same with the secrets' values hidden; the notice line says what that does to the message.
void copy_as_redacted_fix(Link& link) {
  if (auto text = link.desktop->copy_redacted_fix()) link.window->copy_text(std::move(*text));
}

gboolean on_key_press(GtkWidget*, GdkEventKey* event, Link* link) {
  const GdkModifierType modifiers =
      static_cast<GdkModifierType>(event->state & gtk_accelerator_get_default_mod_mask());
  if (modifiers == GDK_CONTROL_MASK && (event->keyval == GDK_KEY_o || event->keyval == GDK_KEY_O)) {
    choose_and_open(*link);
    return TRUE;
  }
  if (modifiers == (GDK_CONTROL_MASK | GDK_SHIFT_MASK) && (event->keyval == GDK_KEY_C || event->keyval == GDK_KEY_c)) {
    return copy_as_fix(*link) ? TRUE : FALSE;
  }
  if (modifiers == (GDK_CONTROL_MASK | GDK_SHIFT_MASK) && (event->keyval == GDK_KEY_E || event->keyval == GDK_KEY_e)) {
    link->desktop->export_rows();
    return TRUE;
  }
  return FALSE;
}

// The keys of the right-click menu's items, shown beside them. WebKit makes the menu from a model
// whose items name their actions under "webkitContextMenu"; GTK shows beside such an item the key
// its application gives the action (the menu item's own "accel" is not passed on by WebKit). The
// application's window never has such actions, so the keys still reach the window and the page
// as before; only the menu reads them.
void show_keys_in_menu(GtkWindow* window) {
  GtkApplication* application = gtk_window_get_application(window);
  if (application == nullptr) return;
  static constexpr struct {
    const char* action;
    const char* key;
  } KEYS[] = {
      {"webkitContextMenu.open", "<Control>o"},
      {"webkitContextMenu.find", "<Control>f"},
      {"webkitContextMenu.preferences", "<Control>comma"},
      {"webkitContextMenu.session-summary", "<Control>i"},
      {"webkitContextMenu.copy-as-fix", "<Control><Shift>c"},
      {"webkitContextMenu.export", "<Control><Shift>e"},
  };
  for (const auto& each : KEYS) {
    const char* keys[] = {each.key, nullptr};
    gtk_application_set_accels_for_action(application, each.action, keys);
  }
}

void add_menu_items(WebKitContextMenu* menu, Link& link) {
  if (webkit_context_menu_get_n_items(menu) > 0) {
    webkit_context_menu_append(menu, webkit_context_menu_item_new_separator());
  }
  webkit_context_menu_append(
      menu, webkit_context_menu_item_new_from_gaction(G_ACTION(link.open_action), "Open\u2026", nullptr));
  webkit_context_menu_append(
      menu, webkit_context_menu_item_new_from_gaction(G_ACTION(link.find_action), "Find\u2026", nullptr));
  webkit_context_menu_append(menu, webkit_context_menu_item_new_from_gaction(G_ACTION(link.preferences_action),
                                                                             "Preferences\u2026", nullptr));
  webkit_context_menu_append(menu, webkit_context_menu_item_new_from_gaction(G_ACTION(link.session_action),
                                                                             "Session summary\u2026", nullptr));
  webkit_context_menu_append(
      menu, webkit_context_menu_item_new_from_gaction(G_ACTION(link.export_action), "Export\u2026", nullptr));
  if (link.desktop->has_selected_message()) {
    webkit_context_menu_append(
        menu, webkit_context_menu_item_new_from_gaction(G_ACTION(link.copy_action), "Copy as FIX", nullptr));
    webkit_context_menu_append(menu, webkit_context_menu_item_new_from_gaction(G_ACTION(link.copy_redacted_action),
                                                                               "Copy as FIX (redacted)", nullptr));
  }
}

GdkAtom uri_list() { return gdk_atom_intern_static_string("text/uri-list"); }

// A drop that offers a list of URIs is ours: its files are opened, and nothing else it holds is
// used (a web address is not followed). Any other drop goes to the page as before.
gboolean on_drag_drop(GtkWidget* widget, GdkDragContext* context, gint, gint, guint time, Link* link) {
  if (g_list_find(gdk_drag_context_list_targets(context), uri_list()) == nullptr) return FALSE;
  link->awaiting_drop = true;
  gtk_drag_get_data(widget, context, uri_list(), time);
  return TRUE;
}

void on_drag_data_received(GtkWidget* widget, GdkDragContext* context, gint, gint, GtkSelectionData* data, guint,
                           guint time, Link* link) {
  if (!link->awaiting_drop || gtk_selection_data_get_target(data) != uri_list()) return;
  link->awaiting_drop = false;
  // The page never sees this data: it would follow the URIs.
  g_signal_stop_emission_by_name(widget, "drag-data-received");
  std::vector<std::string> paths;
  gchar** uris = gtk_selection_data_get_uris(data);
  for (gchar** uri = uris; uri != nullptr && *uri != nullptr; ++uri) {
    if (gchar* path = g_filename_from_uri(*uri, nullptr, nullptr)) {
      paths.emplace_back(path);
      g_free(path);
    }
  }
  g_strfreev(uris);
  gtk_drag_finish(context, !paths.empty(), FALSE, time);
  if (!paths.empty()) open_files(*link->desktop, std::move(paths));
}

}  // namespace

void open_files(app::Desktop& desktop, std::vector<std::string> paths) {
  GtkRecentManager* recent = gtk_recent_manager_get_default();
  for (const std::string& path : paths) {
    if (!g_file_test(path.c_str(), G_FILE_TEST_IS_REGULAR)) continue;
    GFile* file = g_file_new_for_path(path.c_str());
    gchar* uri = g_file_get_uri(file);
    gtk_recent_manager_add_item(recent, uri);
    g_free(uri);
    g_object_unref(file);
  }
  desktop.open(std::move(paths));
}

void link_window(ui::gtk::HostWindow& window, std::shared_ptr<app::Desktop> desktop) {
  GtkWindow* native = window.window();
  if (native == nullptr) return;
  auto* link = new Link;
  link->window = &window;
  link->desktop = std::move(desktop);
  link->open_action = g_simple_action_new("open", nullptr);
  link->copy_action = g_simple_action_new("copy-as-fix", nullptr);
  link->copy_redacted_action = g_simple_action_new("copy-as-fix-redacted", nullptr);
  link->find_action = g_simple_action_new("find", nullptr);
  link->preferences_action = g_simple_action_new("preferences", nullptr);
  link->session_action = g_simple_action_new("session-summary", nullptr);
  link->export_action = g_simple_action_new("export", nullptr);
  g_object_set_data_full(G_OBJECT(native), "tagwright-desktop-link", link,
                         +[](gpointer data) { delete static_cast<Link*>(data); });

  link->desktop->show_title = [&window](const std::string& title) {
    if (window.window() != nullptr) gtk_window_set_title(window.window(), title.c_str());
  };
  link->desktop->watch_files = [link](const std::vector<std::string>& files) { link->watch(files); };
  link->desktop->choose_dictionary_files = [link](std::function<void(std::vector<std::string>)> chosen) {
    if (link->window->window() != nullptr) choose_dictionary_files(link->window->window(), std::move(chosen));
  };
  link->desktop->choose_export_file = [link](const std::string& suggested,
                                              std::function<void(app::ExportRequest)> chosen) {
    if (link->window->window() == nullptr) return;
    choose_export_file(link->window->window(), suggested, link->export_tags,
                       [link, chosen = std::move(chosen)](app::ExportRequest request, std::string tags) {
                         link->export_tags = std::move(tags);
                         chosen(std::move(request));
                       });
  };
  // Files asked for before the page was ready are opened once App is there.
  window.on_mounted([link] { link->desktop->open_pending(); });

  g_signal_connect(native, "key-press-event", G_CALLBACK(on_key_press), link);
  show_keys_in_menu(native);
  g_signal_connect_swapped(link->open_action, "activate", G_CALLBACK(+[](Link* self) { choose_and_open(*self); }),
                           link);
  g_signal_connect_swapped(link->copy_action, "activate", G_CALLBACK(+[](Link* self) { copy_as_fix(*self); }),
                           link);
  g_signal_connect_swapped(link->copy_redacted_action, "activate",
                           G_CALLBACK(+[](Link* self) { copy_as_redacted_fix(*self); }), link);
  g_signal_connect_swapped(link->find_action, "activate", G_CALLBACK(+[](Link* self) { self->desktop->find(); }),
                           link);
  g_signal_connect_swapped(link->preferences_action, "activate",
                           G_CALLBACK(+[](Link* self) { self->desktop->preferences(); }), link);
  g_signal_connect_swapped(link->session_action, "activate",
                           G_CALLBACK(+[](Link* self) { self->desktop->session_summary(); }), link);
  g_signal_connect_swapped(link->export_action, "activate",
                           G_CALLBACK(+[](Link* self) { self->desktop->export_rows(); }), link);
  window.page().on_context_menu([link](WebKitContextMenu* menu) { add_menu_items(menu, *link); });
  GtkWidget* view = window.page().widget();
  g_signal_connect(view, "drag-drop", G_CALLBACK(on_drag_drop), link);
  g_signal_connect(view, "drag-data-received", G_CALLBACK(on_drag_data_received), link);
}

}  // namespace tagwright::desktop
