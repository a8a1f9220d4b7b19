#pragma once

// The notice line's offers: each reading feature that sees what a log plainly needs (its lines
// carry time stamps, its fields another separator, its tags names only the standard dictionaries
// know) makes its own offer, and withdraws it when the log shown no longer needs it or the offer
// was taken.

#include <string_view>

#include "app/app_state.h"

namespace tagwright::app {

// Shows `offer`, in place of a standing offer with the same key, else after the others.
void make_offer(const AppState& state, NoticeOffer offer);
// Withdraws the offer with this key, if one stands.
void withdraw_offer(const AppState& state, std::string_view key);

}  // namespace tagwright::app
