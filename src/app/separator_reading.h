#pragma once

// Logs whose fields are separated by another text than SOH ("<SOH>", "[SOH]", "\001", ";", a tab,
// a blank), as people paste them from tickets and chats. Such a log reads as one field a message
// until it is read with its separator: the notice line offers that when the log shown plainly has
// one, and the preference "Detect separators" does it without asking. Read with its separator, a
// log gives the records the same text with SOH in its place gives.

#include <filesystem>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "app/app_state.h"

namespace tagwright::app {

inline constexpr std::string_view SEPARATOR_OFFER_KEY = "separator";

// The separator `text` plainly uses (log_lines::detect_separator), when the reader would not take
// it as it is; none for SOH, "|" and the like, for messages that disagree, and for text without a
// message.
std::optional<std::string> foreign_separator(std::string_view text);

// What the notice line offers for that separator: 'Fields are separated by "<SOH>": read them
// that way'.
std::string separator_offer_text(std::string_view separator);

// `text` with SOH in place of the foreign separator it plainly uses; none when it uses none. Any
// thread.
std::optional<std::string> text_read_with_separator(std::string_view text);
// The same when the preference is on; none when it is off.
std::optional<std::string> text_read_as_preferred(const AppState& state, std::string_view text);

// Opened files whose first one plainly uses a foreign separator, with the preference on: their
// text, with SOH in its place, written into one temporary file, whose path is returned (it lives
// until another is made or the program ends). None when the files are to be read as they are. The
// copy is taken once: what is appended to the files later is not read.
std::optional<std::filesystem::path> files_read_with_separator(const std::vector<std::string>& paths);

// Offers to read the log shown with its separator when the preference is off and its first rows
// plainly use a foreign one; withdraws the offer otherwise. Taking it turns the preference on
// (kept) and reads the log shown again.
void review_separator_offer(const AppState& state);

// Turns "Detect separators" on or off and keeps the choice beside the dictionaries'.
void set_detect_separators(const AppState& state, bool on);
// The kept choice; off when the file does not say.
bool kept_detect_separators(const std::filesystem::path& file);

}  // namespace tagwright::app
