#include "desktop/file_chooser.h"

#include <memory>
#include <utility>

namespace tagwright::desktop {
namespace {

using Chosen = std::function<void(std::vector<std::string>)>;

void on_response(GtkNativeDialog* dialog, gint response, gpointer data) {
  std::unique_ptr<Chosen> chosen(static_cast<Chosen*>(data));
  std::vector<std::string> paths;
  if (response == GTK_RESPONSE_ACCEPT) {
    GSList* names = gtk_file_chooser_get_filenames(GTK_FILE_CHOOSER(dialog));
    for (GSList* each = names; each != nullptr; each = each->next) paths.emplace_back(static_cast<char*>(each->data));
    g_slist_free_full(names, g_free);
  }
  g_object_unref(dialog);
  if (!paths.empty()) (*chosen)(std::move(paths));
}

// Shows a chooser of several files; `filter`, when given, is offered first, "All files" after it.
void choose_files(GtkWindow* parent, const char* title, GtkFileFilter* filter, Chosen chosen) {
  GtkFileChooserNative* dialog =
      gtk_file_chooser_native_new(title, parent, GTK_FILE_CHOOSER_ACTION_OPEN, "_Open", "_Cancel");
  gtk_file_chooser_set_select_multiple(GTK_FILE_CHOOSER(dialog), TRUE);
  gtk_native_dialog_set_modal(GTK_NATIVE_DIALOG(dialog), TRUE);
  if (filter != nullptr) {
    gtk_file_chooser_add_filter(GTK_FILE_CHOOSER(dialog), filter);
    GtkFileFilter* all = gtk_file_filter_new();
    gtk_file_filter_set_name(all, "All files");
    gtk_file_filter_add_pattern(all, "*");
    gtk_file_chooser_add_filter(GTK_FILE_CHOOSER(dialog), all);
  }
  // The dialog is ours until it answers: on_response drops the last reference.
  g_signal_connect(dialog, "response", G_CALLBACK(on_response), new Chosen(std::move(chosen)));
  gtk_native_dialog_show(GTK_NATIVE_DIALOG(dialog));
}

}  // namespace

void choose_log_files(GtkWindow* parent, Chosen chosen) {
  choose_files(parent, "Open FIX Logs", nullptr, std::move(chosen));
}

void choose_dictionary_files(GtkWindow* parent, Chosen chosen) {
  GtkFileFilter* xml = gtk_file_filter_new();
  gtk_file_filter_set_name(xml, "FIX data dictionaries (XML)");
  gtk_file_filter_add_mime_type(xml, "application/xml");
  gtk_file_filter_add_mime_type(xml, "text/xml");
  gtk_file_filter_add_pattern(xml, "*.xml");
  choose_files(parent, "Add Dictionary Files", xml, std::move(chosen));
}

}  // namespace tagwright::desktop
