#pragma once

#include <string>

#include "ui/ui.h"

namespace tagwright::app {

struct PasteNoticeProps {
  ui::Signal<std::string> notice;
  friend bool operator==(const PasteNoticeProps&, const PasteNoticeProps&) = default;
};

// The line between the text input and the panels that says what a large paste did (or how far its
// loading is). In the page only while there is something to say.
ui::Node render_paste_notice(const PasteNoticeProps& props);

inline constexpr ui::Component<PasteNoticeProps> paste_notice{"Tagwright::app::paste_notice", render_paste_notice};

}  // namespace tagwright::app
