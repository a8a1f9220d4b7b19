#pragma once

// Logs like the ones users paste: a FIX 4.4 session between an algorithmic engine and an exchange
// gateway (CompIDs "ALGO_ENGINE" and "EXCH_GW_A"), with logons, heartbeats, orders, execution
// reports that fill them in parts, cancels, rejects, long ClOrdIDs and Text values of 30 to 80
// characters, so that rows wrap and cells overflow as they do on real data. Deterministic for a
// given seed.

#include <cstddef>
#include <cstdint>
#include <string>

namespace tagwright::test_support {

struct EngineLogOptions {
  // About this many bytes (the log ends after the message that reaches it).
  std::size_t bytes = 1'000'000;
  // The field delimiter: '|' or the SOH byte.
  char delimiter = '|';
  // Written before every message, as engines do: "2026-12-15 09:30:00.123 INFO  [FIX.IN] ".
  bool line_prefix = false;
  std::uint32_t seed = 1;
  // ClOrdIDs of 40 characters with no hyphen or blank to break a line at, as some engines write
  // them ("ALGO000001VWAPSLICE000000000001234567890"), instead of "ALGO-20261215-000001-VWAP-SLICE".
  bool long_client_order_ids = false;
};

std::string engine_log(const EngineLogOptions& options = {});

}  // namespace tagwright::test_support
