/*
 * Renders the notice line only while its text is non-empty; an error notice gets the error class
 * and the alert role, any other the status role.
 */
#include "app/paste_notice.h"

namespace tagwright::app {

ui::Node render_paste_notice(const PasteNoticeProps& props) {
  const Notice& notice = props.notice.get();
  return ui::when(!notice.empty(), ui::el("div")
                                       .cls(notice.error ? "paste-notice notice-error" : "paste-notice")
                                       .attr("role", notice.error ? "alert" : "status")
                                       .text(notice.text));
}

}  // namespace tagwright::app
