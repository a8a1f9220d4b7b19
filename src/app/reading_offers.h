#pragma once

// The offers about how the log shown is read (its separator, the dictionaries that name its
// fields): looked at once a load shows its rows, and withdrawn when a new load begins.

#include "app/app_state.h"

namespace tagwright::app {

// Makes or withdraws each offer for the log shown now.
void review_reading_offers(const AppState& state);
// Withdraws them: the log they were about is being replaced.
void withdraw_reading_offers(const AppState& state);

}  // namespace tagwright::app
