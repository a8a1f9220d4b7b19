#pragma once

// A realistic FIX 4.4 session for tests and benchmarks of large pastes: an algo engine sending
// orders to an exchange gateway, execution reports and heartbeats back, a message a line.

#include <cstddef>
#include <string>

namespace tagwright::testing {

// At least `min_bytes` of log, fields ended by `delimiter` (SOH or '|'). Its last message is an
// ExecutionReport whose ClOrdID (11) is "ALGO-LAST".
std::string fix44_session_log(std::size_t min_bytes, char delimiter = '\x01');

}  // namespace tagwright::testing
