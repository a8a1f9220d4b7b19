#pragma once

// A large paste's parse: the log parsed on a background job's thread exactly as "Process" parses
// it, its progress on the notice line while that takes longer than a moment, and the result shown
// unless a later load came first. (An opened file is indexed instead, its rows parsed when read.)

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "app/app_state.h"
#include "logstore/line_rows.h"
#include "parser/fix_message.h"
#include "ui/background.h"

namespace tagwright::app {


// Parses `log` on the job's thread with `vocabulary` (read from the state on the UI thread). While that takes longer than a moment, the notice line of load
// `generation` shows `progress(fraction done)`. Empty when the job was cancelled.
std::vector<parser::FixMessage> parse_with_progress(ui::BackgroundJob& job, const AppState& state,
                                                    std::uint64_t generation, std::string_view log,
                                                    const dictionary::Vocabulary& vocabulary,
                                                    std::function<std::string(double fraction)> progress);

// The same, reading `log` by lines (log_lines_mode.h).
logstore::LineRead read_lines_with_progress(ui::BackgroundJob& job, const AppState& state, std::uint64_t generation,
                                            std::string_view log, const dictionary::Vocabulary& vocabulary,
                                            std::function<std::string(double fraction)> progress);

// Posts the parsed messages to the UI thread: shown as the last load with `shown(count)` called
// after, unless a later load than `generation` came first (then they are freed off the UI thread).
void post_parsed(ui::BackgroundJob& job, const AppState& state, std::uint64_t generation,
                 std::vector<parser::FixMessage> messages, std::function<void(std::size_t count)> shown,
                 std::vector<std::string> line_prefixes = {});

}  // namespace tagwright::app
