/*
 * Generates a reproducible FIX 4.4 log. Writer appends framed messages to one growing string, each
 * with the next MsgSeqNum, a later SendingTime, CompIDs swapped by direction, and a computed
 * BodyLength and CheckSum. engine_log drives it with two Logons and then orders until the byte
 * target is passed. All randomness comes from one mt19937 seeded with options.seed and is drawn in
 * a fixed order, so equal options give equal bytes.
 */
#include "engine_log.h"

#include <array>
#include <cstdio>
#include <random>
#include <string_view>

namespace tagwright::test_support {

namespace {

constexpr std::array<std::string_view, 8> SYMBOLS = {"MSFT", "AAPL", "NVDA", "ORCL", "SPY", "BRK.B", "TSLA", "IBM"};
constexpr std::array<std::string_view, 6> TEXTS = {
    "Order accepted by matching engine",
    "Partial fill at primary venue, remainder resting on book",
    "Filled in full against passive liquidity at midpoint price level",
    "Cancel request accepted; remaining quantity withdrawn from the book",
    "Price outside of the allowed collar for this instrument, order rejected by risk checks",
    "Routing to dark pool after no fill on lit venues within time limit",
};

class Writer {
 public:
  // The extra room covers the overshoot: the log stops only after the target has been crossed.
  Writer(const EngineLogOptions& options) : options_(options), random_(options.seed) { log_.reserve(options.bytes + 512); }

  bool full() const { return log_.size() >= options_.bytes; }
  // Moves the log out, so call it once, after the last message.
  std::string take() { return std::move(log_); }

  // One message: the header from `from` to `to`, then `body` fields ("tag=value" each).
  void message(std::string_view type, bool inbound, std::initializer_list<std::string> body) {
    ++seq_;
    // Each message is 1 to 900 ms after the previous one, so SendingTimes strictly increase.
    millis_ += 1 + random_() % 900;
    char time[32];
    // Hours run from 09 to 16 and wrap after eight hours; millis_ = 3,723,004 prints 10:02:03.004.
    std::snprintf(time, sizeof time, "20261215-%02u:%02u:%02u.%03u", 9 + unsigned(millis_ / 3'600'000 % 8),
                  unsigned(millis_ / 60'000 % 60), unsigned(millis_ / 1000 % 60), unsigned(millis_ % 1000));
    if (options_.line_prefix) {
      char prefix[64];
      // time + 9 skips the eight date digits and the hyphen, and %.12s keeps HH:MM:SS.mmm.
      std::snprintf(prefix, sizeof prefix, "2026-12-15 %.12s INFO  [FIX.%s] ", time + 9, inbound ? "IN" : "OUT");
      log_ += prefix;
    }
    // The fields after BodyLength are built separately so that their length, trailing delimiter
    // included, can be written as 9= in front of them.
    std::string fields;
    add(fields, "35=" + std::string(type));
    add(fields, "34=" + std::to_string(seq_));
    add(fields, std::string("49=") + (inbound ? "EXCH_GW_A" : "ALGO_ENGINE"));
    add(fields, std::string("52=") + time);
    add(fields, std::string("56=") + (inbound ? "ALGO_ENGINE" : "EXCH_GW_A"));
    for (const std::string& field : body) add(fields, field);
    std::string head;
    add(head, "8=FIX.4.4");
    add(head, "9=" + std::to_string(fields.size()));
    const std::string message = head + fields;
    unsigned sum = 0;
    // CheckSum is the byte sum of everything before 10=, modulo 256 and zero-padded to three
    // digits: a sum of 1234 gives 210.
    for (unsigned char c : message) sum += c;
    char checksum[8];
    std::snprintf(checksum, sizeof checksum, "%03u", sum % 256);
    log_ += message;
    log_ += "10=";
    log_ += checksum;
    log_ += options_.delimiter;
    log_ += '\n';
  }

  std::uint32_t next(std::uint32_t below) { return random_() % below; }
  std::string text() { return std::string(TEXTS[next(TEXTS.size())]); }
  std::string symbol() { return std::string(SYMBOLS[next(SYMBOLS.size())]); }

 private:
  void add(std::string& out, const std::string& field) const {
    out += field;
    out += options_.delimiter;
  }

  EngineLogOptions options_;
  std::mt19937 random_;
  std::string log_;
  unsigned seq_ = 0;
  unsigned long long millis_ = 0;
};

}  // namespace

std::string engine_log(const EngineLogOptions& options) {
  Writer w(options);
  w.message("A", false, {"98=0", "108=30"});
  w.message("A", true, {"98=0", "108=30"});
  // full() is checked only between orders, so an order's execution reports and any heartbeats that
  // follow it are always written whole.
  for (unsigned order = 1; !w.full(); ++order) {
    char id[48];
    if (options.long_client_order_ids) {
      // This form is forty characters long: order 1 gives
      // ALGO000001VWAPSLICE000000000001234567890.
      std::snprintf(id, sizeof id, "ALGO%06uVWAPSLICE%021llu", order, order * 1'234'567'890ULL);
    } else {
      std::snprintf(id, sizeof id, "ALGO-20261215-%06u-VWAP-SLICE", order);
    }
    const std::string clordid = std::string("11=") + id;
    const std::string side = w.next(2) == 0 ? "54=1" : "54=2";
    const std::string symbol = "55=" + w.symbol();
    const unsigned qty = 100 * (1 + w.next(50));
    // The elements of a braced list are evaluated left to right, so the price and text draws keep
    // their order and the log stays reproducible.
    w.message("D", false, {clordid, "21=1", "38=" + std::to_string(qty), "40=2", "44=" + std::to_string(100 + w.next(300)) + ".25",
                           side, symbol, "59=0", "60=20261215-09:30:00.000", "58=" + w.text()});
    // One order in six is rejected, one is cancelled, and four are acknowledged, partly filled and
    // then filled.
    switch (w.next(6)) {
      case 0:
        w.message("8", true, {clordid, "37=X" + std::to_string(order), "17=R" + std::to_string(order), "150=8", "39=8", side,
                              symbol, "38=" + std::to_string(qty), "14=0", "151=0", "6=0", "58=" + w.text()});
        break;
      case 1:
        w.message("F", false, {"11=C" + std::string(id), std::string("41=") + id, side, symbol, "38=" + std::to_string(qty)});
        w.message("8", true, {clordid, "37=X" + std::to_string(order), "17=C" + std::to_string(order), "150=4", "39=4", side,
                              symbol, "38=" + std::to_string(qty), "14=0", "151=0", "6=0", "58=" + w.text()});
        break;
      default:
        w.message("8", true, {clordid, "37=X" + std::to_string(order), "17=N" + std::to_string(order), "150=0", "39=0", side,
                              symbol, "38=" + std::to_string(qty), "14=0", "151=" + std::to_string(qty), "6=0"});
        // qty is a multiple of 100 between 100 and 5000, so halving it always divides evenly: 300
        // gives 14=150 and 151=150.
        w.message("8", true, {clordid, "37=X" + std::to_string(order), "17=P" + std::to_string(order), "150=1", "39=1", side,
                              symbol, "38=" + std::to_string(qty), "14=" + std::to_string(qty / 2),
                              "151=" + std::to_string(qty - qty / 2), "6=101.5", "58=" + w.text()});
        w.message("8", true, {clordid, "37=X" + std::to_string(order), "17=F" + std::to_string(order), "150=2", "39=2", side,
                              symbol, "38=" + std::to_string(qty), "14=" + std::to_string(qty), "151=0", "6=101.75",
                              "58=" + w.text()});
    }
    if (order % 7 == 0) {
      w.message("0", false, {});
      w.message("0", true, {});
    }
  }
  return w.take();
}

}  // namespace tagwright::test_support
