#pragma once

#include <string>

#include "ui/ui.h"

namespace tagwright::components::notice_line {

// What the notice line says: what a load did, how far it has come, or why it failed.
struct Notice {
  std::string text;
  // A load that failed (a file that cannot be opened, a log without a message): shown in the
  // error style, so that it does not read as news.
  bool error = false;

  bool empty() const { return text.empty(); }
  friend bool operator==(const Notice&, const Notice&) = default;
};

struct NoticeLineProps {
  ui::Signal<Notice> notice;
  friend bool operator==(const NoticeLineProps&, const NoticeLineProps&) = default;
};

// The line between the text input and the panels that says what a load did: a large paste, an
// opened file (or how far its loading is), a Process that kept what is shown. In the page only
// while there is something to say.
ui::Node render_notice_line(const NoticeLineProps& props);

inline constexpr ui::Component<NoticeLineProps> notice_line{"Tagwright::components::notice_line::notice_line",
                                                            render_notice_line};

}  // namespace tagwright::components::notice_line
