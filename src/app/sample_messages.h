#pragma once

#include <array>
#include <string>
#include <string_view>

namespace tagwright::app {

// A short FIX 4.1 session between BANZAI (the client) and EXEC (the broker): two logons, two
// heartbeats, three orders with their execution reports, a cancel that the broker rejects, and a
// second cancel. Fields are separated by "|"; every message ends with "|".
extern const std::array<std::string_view, 15> SAMPLE_MESSAGES;

// The sample messages joined by "\n", one per line, with no newline before the first or after the
// last. This is what "Sample data" puts into the text input and parses.
std::string sample_text();

}  // namespace tagwright::app
