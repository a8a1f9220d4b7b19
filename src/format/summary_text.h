#pragma once

#include <string>

#include "session/session_summary.h"

namespace tagwright::format {

// A log's session summary as text tables for a terminal: each session and stream with its
// numbering, gaps ("lost" when the other side asked for the numbers again or named them, else
// "not in this log"), numbers too low, resends and resets, heartbeats; every reject and the row
// it refers to; ack, fill and cancel latencies. Rows are 0-based positions in the log. Texts from
// the log have their control characters written out (see terminal_text.h).
std::string summary_text(const session::SessionSummary& summary);

}  // namespace tagwright::format
