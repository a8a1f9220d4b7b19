// A program that does what the application's entry point does, for launch_test: it describes its
// windows (from its arguments: title, width, height, ...) and hands them to launch().

#include <cstdlib>
#include <vector>

#include "ui/gtk/launch.h"
#include "ui/ui.h"

namespace {

tagwright::ui::Node render_launched(const tagwright::ui::NoProps&) {
  return tagwright::ui::el("p").text("launched");
}

constexpr tagwright::ui::Component<tagwright::ui::NoProps> launched{"Tagwright::tests::launched", render_launched};

}  // namespace

int main(int argc, char** argv) {
  std::vector<tagwright::ui::LaunchConfiguration> configurations;
  for (int i = 1; i + 2 < argc; i += 3) {
    tagwright::ui::WindowDescription window;
    window.title = argv[i];
    window.inner_size = {std::atof(argv[i + 1]), std::atof(argv[i + 2])};
    tagwright::ui::LaunchConfiguration configuration;
    configuration.window = window;
    configurations.push_back(configuration);
  }
  tagwright::ui::gtk::launch(configurations, {}, launched);
}
