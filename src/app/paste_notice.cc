#include "app/paste_notice.h"

namespace tagwright::app {

ui::Node render_paste_notice(const PasteNoticeProps& props) {
  const std::string& notice = props.notice.get();
  return ui::when(!notice.empty(), ui::el("div").cls("paste-notice").attr("role", "status").text(notice));
}

}  // namespace tagwright::app
