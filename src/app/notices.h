#pragma once

// Every text of the notice line, and the numbers they share with the find bar's counts.

#include <cstddef>
#include <string>
#include <string_view>

#include "format/thousands.h"

namespace tagwright::app {

// A size: "10.2 MB" from a tenth of a megabyte up, "12 KB" and "512 bytes" below.
std::string data_size(std::size_t bytes);
// "36,231": the same grouping as the panels' counts.
using format::with_thousands;
// "36,231 messages", "1 message".
std::string message_count(std::size_t messages);
// How far a reading has come: "40 %", rounded down, so that 100 % means done.
std::string percent(double fraction);

// A large paste: "Pasted 10.2 MB, 36,231 messages: too large to edit, loaded directly." and, while
// it is parsed, "Loading 50.0 MB … 40 %".
std::string pasted_notice(std::size_t bytes, std::size_t messages);
std::string loading_notice(std::size_t bytes, double fraction);

// Opened files: "Opened engine.log: 10.2 MB, 36,231 messages.", "Reading engine.log, 50.0 MB …
// 40 %", "Cannot open /x/engine.log: No such file or directory." and "No FIX message in
// engine.log (1.2 MB)."
std::string opened_notice(std::string_view name, std::size_t bytes, std::size_t messages);
std::string reading_notice(std::string_view name, std::size_t bytes, double fraction);
std::string unreadable_notice(std::string_view path, std::string_view reason);
std::string no_message_notice(std::string_view name, std::size_t bytes);
// "Stopped reading engine.log at 40 % of 50.0 MB: 12,345 messages."
std::string stopped_notice(std::string_view name, std::size_t bytes, double fraction, std::size_t messages);
// "engine.log was truncated or replaced: read again from the start, 1.2 MB, 4,000 messages."
std::string restarted_notice(std::string_view name, std::size_t bytes, std::size_t messages);

// Standard input as the log: "Reading standard input: 1.2 KB, 12 messages so far." while it flows, and
// "Standard input ended: 1.2 KB, 12,345 messages." once its writer closed it.
std::string standard_input_notice(std::size_t bytes, std::size_t messages);
std::string standard_input_ended_notice(std::size_t bytes, std::size_t messages);

// "Copy as FIX (redacted)": "Copied as FIX with 2 values hidden as ***: its BodyLength and CheckSum no
// longer match." and, with nothing to hide, "Copied as FIX: no value to hide."
std::string redacted_copy_notice(std::size_t hidden);

// A choice of dictionaries kept from an earlier run that could not be used at start: "The
// dictionaries kept in Preferences could not be used: /x/venue.xml: cannot be read: No such file
// or directory — the built-in names are used."
std::string kept_dictionaries_notice(std::string_view reason);

// A Process that kept what the panels show, the text box being empty: "Nothing to process: the
// text box is empty; engine.log stays shown." (or "the pasted log").
std::string kept_log_notice(std::string_view open_file);

}  // namespace tagwright::app
