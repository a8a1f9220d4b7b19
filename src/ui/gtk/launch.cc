#include "ui/gtk/launch.h"

#include <cstdio>
#include <cstdlib>
#include <memory>

#include <csignal>

#include <glib-unix.h>
#include <gtk/gtk.h>

#include "ui/gtk/host_window.h"

namespace tagwright::ui::gtk {
namespace {

// What the application's signal handlers share for the life of the main loop.
struct Launch {
  std::vector<LaunchConfiguration> configurations;
  RootComponent root;
  ApplicationDescription description;
  std::vector<std::unique_ptr<HostWindow>> windows;
};

// Opens the windows, once: a later activation or open request finds them there.
void open_windows(GtkApplication* application, Launch& launch) {
  if (!launch.windows.empty()) return;
  for (const auto& configuration : launch.configurations) {
    launch.windows.push_back(std::make_unique<HostWindow>(configuration.window, launch.root));
    // The application runs while it has a window; a closed window leaves it by itself.
    gtk_application_add_window(application, launch.windows.back()->window());
    if (launch.description.window_opened) launch.description.window_opened(*launch.windows.back());
  }
}

void on_activate(GtkApplication* application, Launch* launch) { open_windows(application, *launch); }

// Asked to stop (kill, Ctrl+C in the terminal, the terminal closed), the application leaves as when
// its last window is closed, so that the web views end their processes rather than leave them.
void quit_on_stop_signals(GtkApplication* application) {
  for (const int signal : {SIGTERM, SIGINT, SIGHUP}) {
    g_unix_signal_add(
        signal,
        +[](gpointer application) -> gboolean {
          g_application_quit(G_APPLICATION(application));
          return G_SOURCE_CONTINUE;
        },
        application);
  }
}

void on_open(GtkApplication* application, GFile** files, gint count, gchar*, Launch* launch) {
  open_windows(application, *launch);
  std::vector<std::string> names;
  for (gint i = 0; i < count; ++i) {
    gchar* name = g_file_is_native(files[i]) ? g_file_get_path(files[i]) : g_file_get_uri(files[i]);
    names.emplace_back(name);
    g_free(name);
  }
  if (launch->description.open) launch->description.open(names);
}

// The command line GApplication reads: the program's name and the files. A name that starts
// with "-" is given as "./-..." so that it is never taken for an option.
std::vector<std::string> application_arguments(const std::vector<std::string>& files) {
  std::vector<std::string> arguments{g_get_prgname() != nullptr ? g_get_prgname() : "tagwright"};
  for (const auto& file : files) arguments.push_back(file.starts_with("-") ? "./" + file : file);
  return arguments;
}

}  // namespace

void launch(std::vector<LaunchConfiguration> configurations, ContextValues, RootComponent root,
            ApplicationDescription description) {
  if (!gtk_init_check(nullptr, nullptr)) {
    std::fprintf(stderr, "tagwright: cannot open the display\n");
    std::exit(1);
  }
  if (configurations.empty()) configurations.emplace_back();

  Launch launch{std::move(configurations), std::move(root), std::move(description), {}};
  const char* id = launch.description.id.empty() ? nullptr : launch.description.id.c_str();
  // Every launch has windows of its own: a second one does not hand its files to the first.
  GtkApplication* application =
      gtk_application_new(id, static_cast<GApplicationFlags>(G_APPLICATION_HANDLES_OPEN | G_APPLICATION_NON_UNIQUE));
  g_signal_connect(application, "activate", G_CALLBACK(on_activate), &launch);
  g_signal_connect(application, "open", G_CALLBACK(on_open), &launch);
  quit_on_stop_signals(application);

  std::vector<std::string> arguments = application_arguments(launch.description.files);
  std::vector<char*> argv;
  for (auto& argument : arguments) argv.push_back(argument.data());
  argv.push_back(nullptr);
  g_application_run(G_APPLICATION(application), static_cast<int>(arguments.size()), argv.data());

  // Every window is closed; the runtimes and web views go before the process ends.
  launch.windows.clear();
  g_object_unref(application);
  std::exit(0);
}

}  // namespace tagwright::ui::gtk
