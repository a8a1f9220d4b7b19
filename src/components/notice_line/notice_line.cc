#include "components/notice_line/notice_line.h"

namespace tagwright::components::notice_line {

ui::Node render_notice_line(const NoticeLineProps& props) {
  const Notice& notice = props.notice.get();
  return ui::when(!notice.empty(), ui::el("div")
                                       .cls(notice.error ? "notice-line notice-error" : "notice-line")
                                       .attr("role", notice.error ? "alert" : "status")
                                       .text(notice.text));
}

}  // namespace tagwright::components::notice_line
