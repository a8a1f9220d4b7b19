/*
 * Renders the notice and the offer buttons from two signals. offer_button turns each NoticeOffer
 * into a button, and ui::when leaves out either part while it is empty.
 */
#include "components/notice_line/notice_line.h"

namespace tagwright::components::notice_line {

namespace {

ui::Node offer_button(const NoticeOffer& offer) {
  return ui::el("button")
      .cls("notice-offer")
      .attr("data-offer", offer.key)
      .on_click([take = offer.take] {
        // A default NoticeOffer has an empty take, and calling an empty std::function throws, so
        // the check makes such a click do nothing.
        if (take) take();
      })
      .text(offer.text);
}

}  // namespace

ui::Node render_notice_line(const NoticeLineProps& props) {
  const Notice& notice = props.notice.get();
  const std::vector<NoticeOffer>& offers = props.offers.get();
  ui::Fragment offer_buttons;
  offer_buttons.nodes.reserve(offers.size());
  for (const NoticeOffer& offer : offers) offer_buttons.nodes.push_back(offer_button(offer));
  // The offers are built in their list order; an empty notice with offers still shows the buttons.
  return ui::fragment(
      ui::when(!notice.empty(), ui::el("div")
                                    .cls(notice.error ? "notice-line notice-error" : "notice-line")
                                    .attr("role", notice.error ? "alert" : "status")
                                    .text(notice.text)),
      ui::when(!offers.empty(), ui::el("div").cls("notice-offers").children(ui::Node(std::move(offer_buttons)))));
}

}  // namespace tagwright::components::notice_line
