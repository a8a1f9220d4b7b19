#pragma once

// Changing the dictionaries that name the fields while the window is open (a Preferences choice):
// the log shown is parsed again with the new ones.

#include <string>

#include "app/app_state.h"
#include "dictionary/vocabulary.h"

namespace tagwright::app {

// Makes `vocabulary` the state's vocabulary. When it differs from the current one, the log shown
// is named again: a paste, the sample or a large paste is parsed again from the messages' own
// texts, keeping the selected position when it is still in the list; an open file drops the rows
// it has parsed, so that each is parsed again when read. Nothing else changes. On the UI thread.
void set_vocabulary(const AppState& state, const dictionary::Vocabulary& vocabulary);

// The texts of the messages shown, a line each: parse_messages cuts them into the same messages
// (each begins with "8=FIX" and holds no other cut), so a Logon's DefaultApplVerID still reaches
// the messages after it.
std::string shown_log(const logstore::LogRows& rows);

}  // namespace tagwright::app
