#pragma once

#include <string>

#include "ui/ui.h"

namespace tagwright::app {

// What the notice line says: what a load did, how far it has come, or why it failed.
struct Notice {
  std::string text;
  // A load that failed (a file that cannot be opened, a log without a message): shown in the
  // error style, so that it does not read as news.
  bool error = false;

  bool empty() const { return text.empty(); }
  friend bool operator==(const Notice&, const Notice&) = default;
};

struct PasteNoticeProps {
  ui::Signal<Notice> notice;
  friend bool operator==(const PasteNoticeProps&, const PasteNoticeProps&) = default;
};

// The line between the text input and the panels that says what a large paste or an opened file
// did (or how far its loading is). In the page only while there is something to say.
ui::Node render_paste_notice(const PasteNoticeProps& props);

inline constexpr ui::Component<PasteNoticeProps> paste_notice{"Tagwright::app::paste_notice", render_paste_notice};

}  // namespace tagwright::app
