/*
 * Keeps the notice line's offers as one list in `state.offers`, keyed by each offer's key.
 * `make_offer` replaces a standing offer with the same key in place or appends the new one, and
 * `withdraw_offer` drops every offer with the key. Both copy the list, edit the copy and set it
 * whole.
 */
#include "app/notice_offers.h"

#include <algorithm>
#include <utility>
#include <vector>

namespace tagwright::app {

void make_offer(const AppState& state, NoticeOffer offer) {
  std::vector<NoticeOffer> offers = state.offers.peek();
  const auto same_key = std::find_if(offers.begin(), offers.end(),
                                     [&](const NoticeOffer& standing) { return standing.key == offer.key; });
  if (same_key != offers.end()) {
    *same_key = std::move(offer);
  } else {
    offers.push_back(std::move(offer));
  }
  state.offers.set(std::move(offers));
}

void withdraw_offer(const AppState& state, std::string_view key) {
  std::vector<NoticeOffer> offers = state.offers.peek();
  const auto removed = std::remove_if(offers.begin(), offers.end(),
                                      [&](const NoticeOffer& standing) { return standing.key == key; });
  // No offer has this key: `state.offers` is left unset rather than set to an equal list.
  if (removed == offers.end()) return;
  offers.erase(removed, offers.end());
  state.offers.set(std::move(offers));
}

}  // namespace tagwright::app
