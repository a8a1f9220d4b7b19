// Parser throughput and memory on a generated ~100 MB FIX 4.4 log, written once with SOH
// between its fields (as engines write it) and once with "|".
//
// Prints, from one run and for each of the two logs: the speed of a reference scan that only
// finds every delimiter and every "8=FIX"; the speed of parse_messages producing complete
// records, cold (in a fresh process, so every page it writes is new to it; it parses its own
// copy of the log) and warm (again in the same process, after freeing the records of a first
// parse), with the built-in vocabulary and with the standard dictionaries' (whose FIX 4.4 chain
// is worked out before the timing starts, as it is once per program); each one's ratio to the
// scan of the same text, its CPU time (and how much of it the kernel took, mostly to supply
// fresh pages) and the minor page faults the parse took; and the resident memory the records
// take per input byte.
//
// Wall times are the best of a few runs; on a busy machine the CPU times say more.
//
//   parse_bench [--size MB] [--write FILE]
//
// --write also saves the log to FILE (for timing tagwright-decode on it).

#include <malloc.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <string>
#include <string_view>
#include <type_traits>
#include <vector>

#include "deterministic_random.h"
#include "fresh_process.h"
#include "dictionary/vocabulary.h"
#include "parser/parse_messages.h"

namespace {

using tagwright::bench::best_of;
using tagwright::bench::in_fresh_process;
using tagwright::parser::FixMessage;
using tagwright::parser::parse_messages;

// Every run parses the same log.
struct Random : tagwright::bench::DeterministicRandom {
  Random() : DeterministicRandom(42) {}
};

class LogWriter {
 public:
  LogWriter(std::size_t target, char delimiter) : delimiter_(delimiter) { log_.reserve(target + 4096); }

  std::string take() { return std::move(log_); }
  std::size_t size() const { return log_.size(); }

  void message(Random& r) {
    std::uint64_t kind = r.below(100);
    if (kind < 1) {
      logon(r);
    } else if (kind < 15) {
      heartbeat(r);
    } else if (kind < 40) {
      new_order(r);
    } else if (kind < 50) {
      cancel(r);
    } else {
      execution_report(r);
    }
  }

 private:
  void field(std::string_view tag, std::string_view value) {
    log_.append(tag).push_back('=');
    log_.append(value).push_back(delimiter_);
  }
  void field(std::string_view tag, std::uint64_t value) { field(tag, std::to_string(value)); }

  std::string timestamp(Random& r) {
    char buffer[32];
    unsigned ms = static_cast<unsigned>(clock_ms_ += r.below(50));
    std::snprintf(buffer, sizeof buffer, "20240102-%02u:%02u:%02u.%03u", (ms / 3600000) % 24, (ms / 60000) % 60,
                  (ms / 1000) % 60, ms % 1000);
    return buffer;
  }

  std::string order_id(Random& r) { return "ORD" + std::to_string(100000000 + r.below(900000000)); }

  void header(Random& r, std::string_view type, bool from_client) {
    field("8", "FIX.4.4");
    field("9", 100 + r.below(300));
    field("35", type);
    field("34", ++seq_);
    field("49", from_client ? "CLIENT_FIRM_A" : "EXCHANGE_GW1");
    field("56", from_client ? "EXCHANGE_GW1" : "CLIENT_FIRM_A");
    field("52", timestamp(r));
  }

  void trailer(Random& r) {
    char sum[4];
    std::snprintf(sum, sizeof sum, "%03u", static_cast<unsigned>(r.below(256)));
    field("10", sum);
    log_.push_back('\n');
  }

  std::string_view symbol(Random& r) {
    static constexpr std::string_view SYMBOLS[] = {"MSFT", "AAPL", "VOD.L", "BARC.L", "SAP.DE", "7203.T", "ESZ4", "EUR/USD"};
    return SYMBOLS[r.below(std::size(SYMBOLS))];
  }

  void logon(Random& r) {
    header(r, "A", r.below(2) == 0);
    field("98", "0");
    field("108", "30");
    field("141", "Y");
    trailer(r);
  }

  void heartbeat(Random& r) {
    header(r, "0", r.below(2) == 0);
    if (r.below(4) == 0) field("112", "TEST" + std::to_string(r.below(10000)));
    trailer(r);
  }

  void new_order(Random& r) {
    header(r, "D", true);
    field("11", order_id(r));
    field("1", "ACCT" + std::to_string(r.below(1000)));
    field("21", "1");
    field("55", symbol(r));
    field("54", 1 + r.below(2));
    field("60", timestamp(r));
    field("38", 100 * (1 + r.below(100)));
    field("40", 1 + r.below(2));
    field("44", std::to_string(10 + r.below(500)) + "." + std::to_string(r.below(100)));
    field("59", r.below(2));
    field("15", "USD");
    trailer(r);
  }

  void cancel(Random& r) {
    header(r, "F", true);
    field("11", order_id(r));
    field("41", order_id(r));
    field("55", symbol(r));
    field("54", 1 + r.below(2));
    field("60", timestamp(r));
    field("38", 100 * (1 + r.below(100)));
    trailer(r);
  }

  // Between 20 and 30 fields.
  void execution_report(Random& r) {
    header(r, "8", false);
    field("37", "EX" + std::to_string(r.below(1000000000)));
    field("11", order_id(r));
    field("17", "EXEC" + std::to_string(r.below(1000000000)));
    static constexpr std::string_view EXEC_TYPES[] = {"0", "1", "2", "F", "4", "8"};
    std::string_view exec_type = EXEC_TYPES[r.below(std::size(EXEC_TYPES))];
    field("150", exec_type);
    field("39", exec_type == "F" ? "2" : exec_type);
    field("55", symbol(r));
    field("54", 1 + r.below(2));
    field("38", 100 * (1 + r.below(100)));
    field("44", std::to_string(10 + r.below(500)) + "." + std::to_string(r.below(100)));
    field("32", r.below(1000));
    field("31", std::to_string(10 + r.below(500)) + "." + std::to_string(r.below(100)));
    field("151", r.below(10000));
    field("14", r.below(10000));
    field("6", std::to_string(10 + r.below(500)) + "." + std::to_string(r.below(10000)));
    field("60", timestamp(r));
    std::uint64_t extra = r.below(8);
    if (extra > 0) field("40", "2");
    if (extra > 1) field("59", "0");
    if (extra > 2) field("1", "ACCT" + std::to_string(r.below(1000)));
    if (extra > 3) field("30", "XLON");
    if (extra > 4) field("58", "Order partially executed at venue");
    if (extra > 5) field("453", "1");
    if (extra > 5) field("448", "FIXFIRM" + std::to_string(r.below(100)));
    if (extra > 6) field("452", "1");
    trailer(r);
  }

  char delimiter_;
  std::string log_;
  std::uint64_t seq_ = 0;
  std::uint64_t clock_ms_ = 36000000;
};

// What one timed run cost.
struct Cost {
  double wall = 0;             // seconds
  double cpu = 0;              // user + system seconds
  double system = 0;           // of which in the kernel: mostly supplying fresh pages
  long minor_faults = 0;       // pages the kernel had to supply
  std::size_t resident = 0;    // bytes of resident memory the run left behind
  std::size_t messages = 0;
  std::size_t fields = 0;
  // The reference scan of the same text, timed in the same process just before (best of three):
  // this VM's speed drifts by half within minutes, so a ratio is taken between neighbours.
  double scan_wall = 0;
  double scan_cpu = 0;
};

std::size_t resident_bytes() {
  std::ifstream statm("/proc/self/statm");
  std::size_t size = 0, resident = 0;
  statm >> size >> resident;
  return resident * static_cast<std::size_t>(sysconf(_SC_PAGESIZE));
}

double seconds(const timeval& t) { return static_cast<double>(t.tv_sec) + static_cast<double>(t.tv_usec) / 1e6; }

// Times `f`, which returns what it made so that freeing that is not counted.
template <typename F>
Cost measure(F f) {
  rusage before_usage{};
  getrusage(RUSAGE_SELF, &before_usage);
  std::size_t before_resident = resident_bytes();
  auto start = std::chrono::steady_clock::now();
  auto result = f();
  auto end = std::chrono::steady_clock::now();
  rusage after_usage{};
  getrusage(RUSAGE_SELF, &after_usage);
  Cost cost;
  cost.wall = std::chrono::duration<double>(end - start).count();
  cost.cpu = seconds(after_usage.ru_utime) - seconds(before_usage.ru_utime) + seconds(after_usage.ru_stime) -
             seconds(before_usage.ru_stime);
  cost.system = seconds(after_usage.ru_stime) - seconds(before_usage.ru_stime);
  cost.minor_faults = after_usage.ru_minflt - before_usage.ru_minflt;
  cost.resident = resident_bytes() - before_resident;
  if constexpr (std::is_same_v<decltype(result), std::vector<FixMessage>>) {
    cost.messages = result.size();
    for (const auto& m : result) cost.fields += m.fields.size();
  }
  return cost;
}


// What a parser cannot avoid: finding every delimiter and every message start.
std::size_t reference_scan(std::string_view log, char delimiter) {
  std::size_t found = 0;
  const char* s = log.data();
  const std::size_t n = log.size();
  for (std::size_t i = 0; i < n; ++i) {
    if (s[i] == delimiter) {
      ++found;
    } else if (s[i] == '8' && n - i >= 5 && std::memcmp(s + i, "8=FIX", 5) == 0) {
      ++found;
    }
  }
  return found;
}

void print_row(const char* name, const Cost& cost, const Cost& scan, double mb) {
  const double scan_wall = cost.scan_wall > 0 ? cost.scan_wall : scan.wall;
  const double scan_cpu = cost.scan_cpu > 0 ? cost.scan_cpu : scan.cpu;
  std::printf("%-22s %8.1f %8.3f %8.3f %8.3f %8.3f %12ld\n", name, mb / cost.wall, scan_wall / cost.wall, cost.cpu,
              cost.system, scan_cpu / cost.cpu, cost.minor_faults);
}

// The figures of one log.
struct LogFigures {
  Cost scan;
  std::size_t found = 0;
  Cost cold, warm, standard_cold, standard_warm;
};

LogFigures measure_log(const std::string& log, char delimiter) {
  LogFigures figures;
  std::size_t& found = figures.found;
  figures.scan = best_of(5, [&] { return measure([&] { return found = reference_scan(log, delimiter); }); });

  // Each run parses the child's own copy of the log, made before the timing starts, as a program
  // parses text it read or was given itself. Reading the parent's pages instead would time the
  // fork: a child's first read of each page it inherited costs it as much again as the scan
  // (measured here: 0.14 s against 0.06 s for 50 MB), whatever then reads them.
  auto own_copy = [&] { return std::string(log); };
  // A parse of `text`, with the reference scan of it timed just before.
  auto scan_then_parse = [&found, delimiter](const std::string& text, auto parse) {
    std::size_t found_here = 0;
    const Cost scan_here =
        best_of(3, [&] { return measure([&] { return found_here = reference_scan(text, delimiter); }); });
    if (found_here != found) std::abort();
    Cost cost = measure([&] { return parse(text); });
    cost.scan_wall = scan_here.wall;
    cost.scan_cpu = scan_here.cpu;
    return cost;
  };
  // Cold: each run in a process of its own, whose parse gets every page fresh from the kernel.
  auto cold_runs = [&](auto parse) {
    return best_of(3, [&] {
      return in_fresh_process([&] {
        const std::string text = own_copy();
        return scan_then_parse(text, parse);
      });
    });
  };
  // Warm: a first parse, freed, leaves its memory to the next (as far as the allocator keeps it).
  auto warm_runs = [&](auto parse) {
    return in_fresh_process([&] {
      const std::string text = own_copy();
      return best_of(3, [&] {
        { std::vector<FixMessage> first = parse(text); }
        return scan_then_parse(text, parse);
      });
    });
  };
  figures.cold = cold_runs([](std::string_view text) { return parse_messages(text); });
  figures.warm = warm_runs([](std::string_view text) { return parse_messages(text); });

  const auto& standard = tagwright::dictionary::make_vocabulary(tagwright::dictionary::DictionaryMode::standard);
  standard.names_for({"FIX.4.4", "", tagwright::dictionary::ApplVerCode::none, ""});
  auto parse_standard = [&](std::string_view text) { return parse_messages(text, standard); };
  figures.standard_cold = cold_runs(parse_standard);
  figures.standard_warm = warm_runs(parse_standard);
  return figures;
}

void print_log(const char* name, const LogFigures& figures, std::size_t size) {
  const double mb = static_cast<double>(size) / 1e6;
  std::printf("%s log: %.1f MB, %zu messages, %zu fields (%zu delimiters and starts found by the scan)\n", name, mb,
              figures.cold.messages, figures.cold.fields, figures.found);
  std::printf("%-22s %8s %8s %8s %8s %8s %12s\n", "", "MB/s", "x scan", "CPU s", "kernel", "x scan", "minor faults");
  print_row("reference scan", figures.scan, figures.scan, mb);
  print_row("parse_messages cold", figures.cold, figures.scan, mb);
  print_row("parse_messages warm", figures.warm, figures.scan, mb);
  print_row("standard cold", figures.standard_cold, figures.scan, mb);
  print_row("standard warm", figures.standard_warm, figures.scan, mb);
  std::printf("resident bytes per input byte after a cold parse: %.2f (goal <= 3)\n\n",
              static_cast<double>(figures.cold.resident) / static_cast<double>(size));
}

}  // namespace

int main(int argc, char** argv) {
  std::size_t megabytes = 100;
  const char* write_to = nullptr;
  for (int i = 1; i < argc; ++i) {
    std::string_view arg = argv[i];
    if (arg == "--size" && i + 1 < argc) {
      megabytes = std::stoul(argv[++i]);
    } else if (arg == "--write" && i + 1 < argc) {
      write_to = argv[++i];
    } else {
      std::fprintf(stderr, "usage: parse_bench [--size MB] [--write FILE]\n");
      return 2;
    }
  }

  const std::size_t target = megabytes << 20;
  Random random;
  LogWriter writer(target, '\x01');
  while (writer.size() < target) writer.message(random);
  std::string soh_log = writer.take();
  if (write_to) {
    std::ofstream(write_to, std::ios::binary).write(soh_log.data(), static_cast<std::streamsize>(soh_log.size()));
  }
  // The same messages with "|" between their fields (no value holds an SOH or a "|").
  std::string bar_log = soh_log;
  std::replace(bar_log.begin(), bar_log.end(), '\x01', '|');
  // Whatever the generator freed goes back to the system, so that the children below
  // find no free memory on their heap to reuse.
  malloc_trim(0);

  const LogFigures soh = measure_log(soh_log, '\x01');
  const LogFigures bar = measure_log(bar_log, '|');
  print_log("SOH", soh, soh_log.size());
  print_log("\"|\"", bar, bar_log.size());
  std::printf("goals: SOH log cold and warm >= 0.67 x the scan, \"|\" log warm >= 0.75 x; with the standard\n"
              "dictionaries, SOH log >= 0.5 x\n"
              "(\"x scan\": by wall time, then by CPU time, against a scan of the same text timed just before in the\n"
              "same process; \"kernel\": the part of the CPU time spent in the kernel)\n");
  return 0;
}
