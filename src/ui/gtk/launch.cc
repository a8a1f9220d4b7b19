#include "ui/gtk/launch.h"

#include <cstdio>
#include <cstdlib>
#include <memory>

#include <gtk/gtk.h>

#include "ui/gtk/host_window.h"

namespace tagwright::ui::gtk {

void launch(std::vector<LaunchConfiguration> configurations, ContextValues, RootComponent root) {
  if (!gtk_init_check(nullptr, nullptr)) {
    std::fprintf(stderr, "tagwright: cannot open the display\n");
    std::exit(1);
  }
  if (configurations.empty()) configurations.emplace_back();

  std::vector<std::unique_ptr<HostWindow>> windows;
  std::size_t open = configurations.size();
  for (const auto& configuration : configurations) {
    windows.push_back(std::make_unique<HostWindow>(configuration.window, root));
    windows.back()->on_closed([&open] {
      if (--open == 0) gtk_main_quit();
    });
  }
  gtk_main();
  // Every window is closed; the runtimes and web views go before the process ends.
  windows.clear();
  std::exit(0);
}

}  // namespace tagwright::ui::gtk
