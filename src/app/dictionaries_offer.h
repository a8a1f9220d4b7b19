#pragma once

// A new user sees "Unknown" for every tag the built-in names lack, and finds the standard
// dictionaries only in Preferences. When the log shown has such fields and the standard
// dictionaries name them, the notice line offers to use them; one click chooses them as
// Preferences would.

#include <cstddef>
#include <functional>
#include <string>
#include <string_view>

#include "app/app_state.h"

namespace tagwright::app {

inline constexpr std::string_view DICTIONARIES_OFFER_KEY = "dictionaries";

// How many fields of `rows` (occurrences, not tags) are named "Unknown" by the vocabulary that
// named them and are named by the standard dictionaries of their message's version. Stops early,
// with what it counted, once `go_on` says no.
std::size_t fields_only_standard_names(const logstore::LogRows& rows, const std::function<bool()>& go_on = {});

// "312 fields have no name here; the standard FIX dictionaries name them: use them".
std::string dictionaries_offer_text(std::size_t fields);

// Withdraws the offer, then, while the built-in names are in use, counts the fields of the log
// shown off the UI thread and offers the standard dictionaries when some fields need them and the
// same rows are still shown. An open file is counted over the rows it has when this is called.
void review_dictionaries_offer(const AppState& state);

}  // namespace tagwright::app
