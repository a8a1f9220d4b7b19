/*
 * Groups the two reading offers, separator first and then dictionaries, so a finished load reviews
 * both and a new load withdraws both by their keys.
 */
#include "app/reading_offers.h"

#include "app/dictionaries_offer.h"
#include "app/notice_offers.h"
#include "app/separator_reading.h"

namespace tagwright::app {

void review_reading_offers(const AppState& state) {
  review_separator_offer(state);
  review_dictionaries_offer(state);
}

void withdraw_reading_offers(const AppState& state) {
  withdraw_offer(state, SEPARATOR_OFFER_KEY);
  withdraw_offer(state, DICTIONARIES_OFFER_KEY);
}

}  // namespace tagwright::app
