#pragma once

// The two panels as the main view lays them out (stylesheet, root, panels side by side), showing a
// list of messages the test or benchmark sets directly, without going through the text input.

#include <vector>

#include "logstore/log_rows.h"
#include "parser/fix_message.h"
#include "ui/ui.h"

namespace tagwright::gui_test {

// The list the panels show; bound once `panels` has rendered (one window at a time).
ui::Signal<logstore::LogRows>& panel_messages();

ui::Node render_panels(const ui::NoProps&);
inline constexpr ui::Component<ui::NoProps> panels{"Tagwright::tests::panels", render_panels};

}  // namespace tagwright::gui_test
