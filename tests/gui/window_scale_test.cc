// The window's inner size is given in logical pixels: on a display with scale factor 2 the content
// area is twice as many physical pixels each way. CTest runs this once per factor (GDK_SCALE), since
// GTK takes the factor once per process.

#include <gtest/gtest.h>

#include <cstdlib>
#include <string>

#include <gdk/gdkx.h>

#include "raw_page.h"

namespace tagwright::gui_test {
namespace {

int scale_factor_asked() {
  const char* scale = std::getenv("GDK_SCALE");
  return scale == nullptr ? 1 : std::atoi(scale);
}

TEST(WindowScale, TheContentAreaIsTheLogicalSizeTimesTheScaleFactor) {
  const int scale = scale_factor_asked();
  RawPage page({"Scaled", {640.0, 480.0}});
  auto& d = page.driver();
  EXPECT_EQ(d.evaluate("[innerWidth, innerHeight, devicePixelRatio]"), nlohmann::json::array({640, 480, scale}));

  // The X server's own account of the window, in physical pixels. With no window manager on the
  // test display the window has no frame, so its size is the content area's.
  const auto xid = gdk_x11_window_get_xid(gtk_widget_get_window(GTK_WIDGET(d.window())));
  const auto geometry = run_command({"xdotool", "getwindowgeometry", std::to_string(xid)});
  ASSERT_EQ(geometry.exit_status, 0) << geometry.err;
  const std::string expected = "Geometry: " + std::to_string(640 * scale) + "x" + std::to_string(480 * scale);
  EXPECT_NE(geometry.out.find(expected), std::string::npos) << geometry.out;
}

}  // namespace
}  // namespace tagwright::gui_test
