#pragma once

#include <functional>
#include <string>
#include <vector>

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

// What the line offers to do about the log shown, when the log plainly asks for it: a sentence that
// says what one click does ("Lines start with time stamps: read them as receive times"), shown as
// a button. `key` tells offers apart: a new offer with the key of a standing one replaces it.
struct NoticeOffer {
  std::string key;
  std::string text;
  // What the click does. Offers are equal when key and text are: the action is the same for both.
  std::function<void()> take{};

  friend bool operator==(const NoticeOffer& a, const NoticeOffer& b) { return a.key == b.key && a.text == b.text; }
};

struct NoticeLineProps {
  ui::Signal<Notice> notice;
  ui::Signal<std::vector<NoticeOffer>> offers;
  friend bool operator==(const NoticeLineProps&, const NoticeLineProps&) = default;
};

// The line between the text input and the panels that says what a load did: a large paste, an
// opened file (or how far its loading is), a Process that kept what is shown; and what it offers
// to do about the log, one button per offer. In the page only while there is something to say.
ui::Node render_notice_line(const NoticeLineProps& props);

inline constexpr ui::Component<NoticeLineProps> notice_line{"Tagwright::components::notice_line::notice_line",
                                                            render_notice_line};

}  // namespace tagwright::components::notice_line
