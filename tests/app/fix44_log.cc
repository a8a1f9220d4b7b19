/*
 * Builds a synthetic FIX 4.4 session log of at least a requested size for tests. `message` formats
 * the message for index `i`, whose kind is chosen by `i % 5`: a heartbeat, an engine order (35=D)
 * or a gateway execution report (35=8). Fields end with the given delimiter and each message ends
 * with a newline. `fix44_session_log` appends messages until the size is reached, then adds one
 * more execution report whose ClOrdID is "ALGO-LAST".
 */
#include "fix44_log.h"

#include <cstdio>
#include <string_view>

namespace tagwright::testing {

namespace {

constexpr std::string_view kTexts[] = {
    "VWAP child slice",
    "Child order of a VWAP slice, participation capped at 12 percent",
    "Partially filled at the touch; remainder resting on the book",
    "Filled in the closing auction",
    "Cancel on disconnect armed for this session, throttle 50 msgs/s",
};

// One message, its fields ended by `d`.
std::string message(int i, const char* client_order_id, char d) {
  // For example, i = 7 gives kind 2: an execution report sent from EXCH_GW_A to ALGO_ENGINE.
  const int kind = i % 5;  // 0 heartbeat, 1 and 3 orders, 2 and 4 execution reports
  const bool from_engine = kind == 1 || kind == 3;
  const char* type = kind == 0 ? "0" : from_engine ? "D" : "8";
  const std::string_view text = kTexts[static_cast<std::size_t>(i) % std::size(kTexts)];
  char buffer[512];
  // The time fields come from `i`: i = 3661 gives 10:01:01.661.
  int n = std::snprintf(buffer, sizeof buffer, "8=FIX.4.4%c9=%d%c35=%s%c34=%d%c49=%s%c52=20240315-%02d:%02d:%02d.%03d%c56=%s%c",
                        d, 120 + i % 80, d, type, d, i + 1, d, from_engine ? "ALGO_ENGINE" : "EXCH_GW_A", d,
                        9 + i / 3600 % 8, i / 60 % 60, i % 60, i % 1000, d, from_engine ? "EXCH_GW_A" : "ALGO_ENGINE", d);
  std::string out(buffer, static_cast<std::size_t>(n));
  if (kind != 0) {
    n = std::snprintf(buffer, sizeof buffer, "11=%s%c54=%d%c38=%d%c55=%s%c58=%.*s%c", client_order_id, d, 1 + i % 2,
                      d, 100 * (1 + i % 37), d, i % 3 == 0 ? "VOD.L" : "BARC.L", d, static_cast<int>(text.size()),
                      text.data(), d);
    out.append(buffer, static_cast<std::size_t>(n));
    if (!from_engine) {
      // Only execution reports get these fields: when i % 4 == 0, 150=F and 39=2, otherwise 150=1
      // and 39=1.
      n = std::snprintf(buffer, sizeof buffer, "150=%c%c39=%c%c", i % 4 == 0 ? 'F' : '1', d, i % 4 == 0 ? '2' : '1', d);
      out.append(buffer, static_cast<std::size_t>(n));
    }
  }
  n = std::snprintf(buffer, sizeof buffer, "10=%03d%c\n", i % 256, d);
  out.append(buffer, static_cast<std::size_t>(n));
  return out;
}

}  // namespace

std::string fix44_session_log(std::size_t min_bytes, char delimiter) {
  std::string log;
  log.reserve(min_bytes + 512);
  char id[32];
  int i = 0;
  while (log.size() < min_bytes) {
    // Consecutive indices share an ID: i = 0 and 1 both use "ALGO-0000000".
    std::snprintf(id, sizeof id, "ALGO-%07d", i / 2);
    log += message(i++, id, delimiter);
  }
  // The last one, findable.
  while (i % 5 != 2) ++i;
  log += message(i, "ALGO-LAST", delimiter);
  return log;
}

}  // namespace tagwright::testing
