#pragma once

// "Read log lines": logs read as engines write them, a line per message, the text before its
// "8=FIX" the line's prefix (the receive time and direction). Lines without a message are skipped
// and counted. Off until the user turns it on, in Preferences ("Reading") or by taking the notice
// line's offer, which a log shown makes when its lines plainly start with time stamps.

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "app/app_state.h"
#include "dictionary/vocabulary.h"
#include "logstore/log_rows.h"

namespace tagwright::app {

inline constexpr std::string_view LOG_LINES_OFFER_KEY = "lines";
inline constexpr std::string_view LOG_LINES_OFFER = "Lines start with time stamps: read them as receive times";

// Whether logs are read by lines (the preference).
bool reads_log_lines(const AppState& state);

// Turns the preference on or off as Preferences do (kept with the dictionaries' choice), and reads
// the log shown again: the text input's (Process) or the open files. A large paste is read
// again only through the offer.
void set_read_log_lines(const AppState& state, bool on);

// Whether a log's first lines plainly start with time stamps: of its first lines that hold
// "8=FIX" (up to ten), at least three and most of them (all, when fewer than three) have a time
// stamp in the text before it. `head` is the log's beginning.
bool plainly_has_line_prefixes(std::string_view head);

// After a log was shown (`head` its beginning): offers to read it by lines when it plainly has
// line prefixes and the preference is off; else withdraws the offer. Taking it turns the
// preference on and calls `read_again`, which reads the log shown again.
void offer_log_lines(const AppState& state, std::string_view head, std::function<void()> read_again);

// "1,204 other lines skipped"; empty for none.
std::string other_lines_notice(std::uint64_t lines);

// The text input's log read by lines and shown, nothing selected; the notice says how many lines
// were skipped, if any.
void show_log_lines(const AppState& state, std::string_view text);

// How many bytes of an opened file's beginning the offer looks at.
inline constexpr std::size_t OFFER_HEAD_BYTES = 64 << 10;

// The beginning of a file, up to OFFER_HEAD_BYTES; empty when it cannot be read.
std::string file_head(const std::string& path);

}  // namespace tagwright::app
