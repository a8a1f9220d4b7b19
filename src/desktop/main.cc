// Tagwright: one window, "Tagwright", 1280 x 900 logical pixels, showing App, linked with the
// desktop (files to open, drops, the clipboard). Everything else about the window is left to the
// toolkit; launch runs the main loop for the rest of the process. `tagwright --help` and
// `--version` print and end without a window; FILE arguments are opened in it, or standard input
// for "-"; --dictionary
// files are loaded before it opens, and one that fails ends the program with status 2.

#include <cstdio>
#include <memory>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "app/desktop.h"
#include "app/saved_dictionary_choice.h"
#include "app/preferences.h"
#include "desktop/command_line.h"
#include "desktop/desktop_window.h"
#include "logstore/kept_index_folder.h"
#include "ui/gtk/launch.h"
#include "ui/launch_configuration.h"
#include "version.h"

namespace {

// Writes `text` to `stream`; false when it could not be written whole.
bool print(std::FILE* stream, std::string_view text) {
  return std::fwrite(text.data(), 1, text.size(), stream) == text.size() && std::fflush(stream) == 0;
}

}  // namespace

int main(int argc, char** argv) {
  using tagwright::CommandLine;
  const std::vector<std::string_view> arguments(argv + 1, argv + argc);
  const CommandLine command = tagwright::parse_command_line(arguments);
  switch (command.action) {
    case CommandLine::Action::print_help:
      return print(stdout, tagwright::command_line_usage()) ? 0 : 1;
    case CommandLine::Action::print_version:
      return print(stdout, "tagwright " + std::string(tagwright::version()) + "\n") ? 0 : 1;
    case CommandLine::Action::refuse:
      print(stderr, "tagwright: " + command.complaint + "\n");
      print(stderr, tagwright::command_line_usage());
      return 2;
    case CommandLine::Action::open_window:
      break;
  }
  auto dictionaries =
      tagwright::app::starting_dictionaries(command.dictionaries, tagwright::app::dictionary_choice_path());
  if (const auto* error = std::get_if<tagwright::dictionary::LoadError>(&dictionaries)) {
    print(stderr, "tagwright: " + tagwright::dictionary::to_string(*error) + "\n");
    return 2;
  }
  auto& [vocabulary, preferences] = std::get<tagwright::app::StartingDictionaries>(dictionaries);
  if (!preferences.error.empty()) print(stderr, "tagwright: " + preferences.error + "\n");
  preferences.kept_index_folder = tagwright::logstore::user_kept_index_folder();

  tagwright::ui::LaunchConfiguration configuration;
  tagwright::ui::WindowDescription window;
  window.title = "Tagwright";
  window.inner_size = {1280.0, 900.0};
  configuration.window = window;

  auto desktop = std::make_shared<tagwright::app::Desktop>();
  desktop->set_starting_vocabulary(*vocabulary);
  desktop->set_starting_preferences(std::move(preferences));
  if (command.standard_input) desktop->open_standard_input();
  tagwright::ui::gtk::ApplicationDescription application;
  application.id = "org.tagwright.Tagwright";
  application.files = command.files;
  application.window_opened = [desktop](tagwright::ui::gtk::HostWindow& host) {
    tagwright::desktop::link_window(host, desktop);
  };
  application.open = [desktop](const std::vector<std::string>& files) {
    tagwright::desktop::open_files(*desktop, files);
  };
  tagwright::ui::gtk::launch({configuration}, {}, tagwright::app::app_on_desktop(desktop), std::move(application));
}
