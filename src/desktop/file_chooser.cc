/*
 * Shows GTK's file dialogs and hands their answers to callbacks: the caller's function is moved
 * onto the heap, its pointer passed as the response handler's data, and the handler takes it back
 * into a unique_ptr so it is freed on every answer. The open choosers call back only when paths
 * were accepted; the export dialog keeps its format on each filter and its tags entry on the
 * dialog as object data, reads both when answered, and is destroyed before calling back.
 */
#include "desktop/file_chooser.h"

#include <memory>
#include <optional>
#include <string_view>
#include <utility>

namespace tagwright::desktop {
namespace {

using Chosen = std::function<void(std::vector<std::string>)>;

void on_response(GtkNativeDialog* dialog, gint response, gpointer data) {
  // Owns the callback from here, so it is freed whether or not it is called.
  std::unique_ptr<Chosen> chosen(static_cast<Chosen*>(data));
  std::vector<std::string> paths;
  // Any other answer, such as cancel or the dialog closed, leaves paths empty and the callback
  // uncalled.
  if (response == GTK_RESPONSE_ACCEPT) {
    GSList* names = gtk_file_chooser_get_filenames(GTK_FILE_CHOOSER(dialog));
    for (GSList* each = names; each != nullptr; each = each->next) paths.emplace_back(static_cast<char*>(each->data));
    g_slist_free_full(names, g_free);
  }
  // Drops the reference from gtk_file_chooser_native_new; the filenames were copied into paths
  // first.
  g_object_unref(dialog);
  if (!paths.empty()) (*chosen)(std::move(paths));
}

// Shows a chooser of several files; `filter`, when given, is offered first, "All files" after it.
void choose_files(GtkWindow* parent, const char* title, GtkFileFilter* filter, Chosen chosen) {
  GtkFileChooserNative* dialog =
      gtk_file_chooser_native_new(title, parent, GTK_FILE_CHOOSER_ACTION_OPEN, "_Open", "_Cancel");
  gtk_file_chooser_set_select_multiple(GTK_FILE_CHOOSER(dialog), TRUE);
  gtk_native_dialog_set_modal(GTK_NATIVE_DIALOG(dialog), TRUE);
  // Filters are added only when one is given, so the log chooser shows no filter list at all.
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

namespace {

using ExportChosen = std::function<void(app::ExportRequest, std::string)>;

constexpr const char* FORMAT_KEY = "tagwright-export-format";
constexpr const char* TAGS_KEY = "tagwright-export-tags";

bool ends_with(std::string_view text, std::string_view end) {
  return text.size() >= end.size() && text.substr(text.size() - end.size()) == end;
}

// Reads back the format stored on the filter by format_filter; with no filter chosen, CSV.
app::ExportFormat format_of_filter(GtkFileChooser* chooser) {
  GtkFileFilter* filter = gtk_file_chooser_get_filter(chooser);
  if (filter == nullptr) return app::ExportFormat::csv;
  return static_cast<app::ExportFormat>(GPOINTER_TO_INT(g_object_get_data(G_OBJECT(filter), FORMAT_KEY)));
}

const char* extension_of(app::ExportFormat format) {
  return format == app::ExportFormat::json_lines ? ".jsonl" : ".csv";
}

// Another format chosen: the name typed so far takes its extension.
void on_filter_changed(GtkFileChooser* chooser, GParamSpec*, gpointer) {
  gchar* current = gtk_file_chooser_get_current_name(chooser);
  if (current == nullptr) return;
  std::string name = current;
  g_free(current);
  // At most one known extension is removed: 'a.csv' becomes 'a', then 'a.jsonl' when JSON Lines is
  // chosen.
  for (std::string_view known : {".csv", ".jsonl", ".json"}) {
    if (ends_with(name, known)) {
      name.resize(name.size() - known.size());
      break;
    }
  }
  // A name that was blank or only an extension is left as it was.
  if (name.empty()) return;
  gtk_file_chooser_set_current_name(chooser, (name + extension_of(format_of_filter(chooser))).c_str());
}

void on_export_response(GtkDialog* dialog, gint response, gpointer data) {
  std::unique_ptr<ExportChosen> chosen(static_cast<ExportChosen*>(data));
  GtkFileChooser* chooser = GTK_FILE_CHOOSER(dialog);
  std::optional<app::ExportRequest> request;
  std::string tags;
  if (response == GTK_RESPONSE_ACCEPT) {
    if (gchar* path = gtk_file_chooser_get_filename(chooser)) {
      request.emplace();
      request->path = path;
      g_free(path);
      // The typed extension wins over the chosen filter: 'out.json' with CSV selected is written
      // as JSON Lines, while 'out.txt' follows the filter.
      if (ends_with(request->path, ".csv")) {
        request->format = app::ExportFormat::csv;
      } else if (ends_with(request->path, ".jsonl") || ends_with(request->path, ".json")) {
        request->format = app::ExportFormat::json_lines;
      } else {
        request->format = format_of_filter(chooser);
      }
      // The entry stored under TAGS_KEY by choose_export_file; its raw text goes back to the
      // caller for the next dialog, the parsed tags go in the request.
      auto* entry = static_cast<GtkEntry*>(g_object_get_data(G_OBJECT(dialog), TAGS_KEY));
      tags = gtk_entry_get_text(entry);
      request->tags = app::export_tags(tags);
    }
  }
  // The dialog is destroyed before the callback runs; a cancel or a missing filename calls
  // nothing.
  gtk_widget_destroy(GTK_WIDGET(dialog));
  if (request) (*chosen)(std::move(*request), std::move(tags));
}

GtkFileFilter* format_filter(const char* name, const char* pattern, app::ExportFormat format) {
  GtkFileFilter* filter = gtk_file_filter_new();
  gtk_file_filter_set_name(filter, name);
  gtk_file_filter_add_pattern(filter, pattern);
  // The format is kept as an int in the filter's object data, read back by format_of_filter.
  g_object_set_data(G_OBJECT(filter), FORMAT_KEY, GINT_TO_POINTER(static_cast<int>(format)));
  return filter;
}

}  // namespace

void choose_export_file(GtkWindow* parent, const std::string& suggested, const std::string& tags,
                        ExportChosen chosen) {
  // GTK's own dialog, not the portal's: only it takes the field for the tags.
  GtkWidget* dialog = gtk_file_chooser_dialog_new("Export Rows", parent, GTK_FILE_CHOOSER_ACTION_SAVE, "_Cancel",
                                                  GTK_RESPONSE_CANCEL, "_Export", GTK_RESPONSE_ACCEPT, nullptr);
  GtkFileChooser* chooser = GTK_FILE_CHOOSER(dialog);
  // Modal and destroyed with its parent; overwrite confirmation asks before an existing file is
  // replaced.
  gtk_window_set_modal(GTK_WINDOW(dialog), TRUE);
  gtk_window_set_destroy_with_parent(GTK_WINDOW(dialog), TRUE);
  gtk_dialog_set_default_response(GTK_DIALOG(dialog), GTK_RESPONSE_ACCEPT);
  gtk_file_chooser_set_do_overwrite_confirmation(chooser, TRUE);
  gtk_file_chooser_add_filter(chooser, format_filter("CSV (*.csv)", "*.csv", app::ExportFormat::csv));
  gtk_file_chooser_add_filter(chooser,
                              format_filter("JSON Lines (*.jsonl)", "*.jsonl", app::ExportFormat::json_lines));
  // Splits the suggestion at its last slash: '/logs/run.csv' opens the folder '/logs/' with the
  // name 'run.csv', while a bare 'run.csv' keeps the dialog's folder and sets only the name.
  const std::size_t slash = suggested.rfind('/');
  if (slash != std::string::npos) gtk_file_chooser_set_current_folder(chooser, suggested.substr(0, slash + 1).c_str());
  gtk_file_chooser_set_current_name(chooser, suggested.substr(slash == std::string::npos ? 0 : slash + 1).c_str());

  GtkWidget* row = gtk_box_new(GTK_ORIENTATION_HORIZONTAL, 6);
  GtkWidget* label = gtk_label_new_with_mnemonic("CSV: add the values of _tags");
  GtkWidget* entry = gtk_entry_new();
  gtk_entry_set_placeholder_text(GTK_ENTRY(entry), "38 44 39 150 58");
  gtk_entry_set_text(GTK_ENTRY(entry), tags.c_str());
  // Enter in the tags field accepts the dialog, since the default response is Export.
  gtk_entry_set_activates_default(GTK_ENTRY(entry), TRUE);
  gtk_label_set_mnemonic_widget(GTK_LABEL(label), entry);
  gtk_box_pack_start(GTK_BOX(row), label, FALSE, FALSE, 0);
  gtk_box_pack_start(GTK_BOX(row), entry, TRUE, TRUE, 0);
  gtk_widget_show_all(row);
  gtk_file_chooser_set_extra_widget(chooser, row);
  // Kept on the dialog so on_export_response can read the entry's text when the dialog answers.
  g_object_set_data(G_OBJECT(dialog), TAGS_KEY, entry);

  // The filter property changes with the format list's choice; on_filter_changed then rewrites the
  // name's extension.
  g_signal_connect(dialog, "notify::filter", G_CALLBACK(on_filter_changed), nullptr);
  g_signal_connect(dialog, "response", G_CALLBACK(on_export_response), new ExportChosen(std::move(chosen)));
  gtk_widget_show(dialog);
}

}  // namespace tagwright::desktop
