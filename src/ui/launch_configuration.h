#pragma once

// What a program tells the host about its windows, with no GTK in sight: the host builds each
// window from a description and leaves everything not described at the toolkit's defaults
// (position, decorations, resizability, menus, context menu, developer tools, close behaviour).

#include <string>

namespace tagwright::ui {

// A size in logical pixels: device-independent, multiplied by the display's scale factor.
struct LogicalSize {
  double width = 0.0;
  double height = 0.0;

  friend bool operator==(const LogicalSize&, const LogicalSize&) = default;
};

struct WindowDescription {
  // The title bar's text. Empty leaves the toolkit's default (the program's name).
  std::string title;
  // The size of the content area, the web view, not counting the window's frame.
  LogicalSize inner_size{800.0, 600.0};

  friend bool operator==(const WindowDescription&, const WindowDescription&) = default;
};

// One window to open at launch.
struct LaunchConfiguration {
  WindowDescription window;

  friend bool operator==(const LaunchConfiguration&, const LaunchConfiguration&) = default;
};

}  // namespace tagwright::ui
