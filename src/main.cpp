// Tagwright: one window, "Tagwright", 1280 x 900 logical pixels, showing App. Everything else
// about the window is left to the toolkit; launch runs the main loop for the rest of the process.
// `tagwright --help` and `--version` print and end without a window.

#include <cstdio>
#include <string>
#include <string_view>
#include <vector>

#include "app/app.h"
#include "command_line.h"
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

  tagwright::ui::LaunchConfiguration configuration;
  tagwright::ui::WindowDescription window;
  window.title = "Tagwright";
  window.inner_size = {1280.0, 900.0};
  configuration.window = window;
  tagwright::ui::gtk::launch({configuration}, {}, tagwright::app::App);
}
