// The find language over large logs, as the find bar runs it and as a file index would.
//
// Prints, from one run on a generated FIX 4.4 log: "35=D" and "is:reject" over 1,000,000 parsed
// messages (goal: 50 ms each), bare words over the same messages (in their bytes and in their labels
// and value descriptions), an order's life (order:ID, two passes), and a bare
// word over a large log's bytes, message by message, against a plain memmem of the same bytes.
//
//   find_bench [--messages N] [--megabytes M]

#include <time.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>
#include <vector>

#include "engine_log.h"
#include "logstore/message_rows.h"
#include "parser/parse_messages.h"
#include "query/search.h"
#include "thread_clock.h"

namespace {

using namespace tagwright;
using bench::Clock;
using bench::cpu_ms;
using bench::ms_since;

struct Timing {
  double wall = 1e300;
  double cpu = 1e300;
};

// The best of three runs of `work`.
template <class F>
Timing best_of_three(F&& work) {
  Timing best;
  for (int run = 0; run < 3; ++run) {
    const auto start = Clock::now();
    const double cpu_start = cpu_ms();
    work();
    best.cpu = std::min(best.cpu, cpu_ms() - cpu_start);
    best.wall = std::min(best.wall, ms_since(start));
  }
  return best;
}

query::Query parsed(const char* text) {
  query::ParsedQuery p = query::parse_query(text);
  if (!p.ok()) {
    std::fprintf(stderr, "find_bench: %s\n", p.error.c_str());
    std::exit(2);
  }
  return *p.query;
}

// `found` gets the number of matches.
Timing time_search(const char* text, const logstore::RowSource& source, std::size_t& found) {
  const query::Query query = parsed(text);
  return best_of_three([&] { found = query::find_matches(query, source).size(); });
}

// A log's bytes cut into messages at every "8=FIX", as an index keeps them: no records, no types.
class BytesSource final : public logstore::RowSource {
 public:
  explicit BytesSource(std::string_view log) : log_(log) {
    for (std::size_t at = log.find("8=FIX"); at != std::string_view::npos; at = log.find("8=FIX", at + 1)) {
      starts_.push_back(at);
    }
    starts_.push_back(log.size());
  }
  std::size_t size() const override { return starts_.size() - 1; }
  std::shared_ptr<const parser::FixMessage> message(std::size_t i) const override {
    return std::make_shared<const parser::FixMessage>(parser::parse_messages(bytes(i)).front());
  }
  std::string msg_type(std::size_t) const override { return {}; }
  logstore::OrderIds order_ids(std::size_t) const override { return {}; }
  std::string source(std::size_t i) const override { return std::string(bytes(i)); }
  std::string_view msg_type_view(std::size_t, std::string&) const override { return {}; }
  std::string_view source_view(std::size_t i, std::string&) const override { return bytes(i); }
  logstore::Growth growth() const override { return {.rows = size(), .settled_rows = size()}; }

 private:
  std::string_view bytes(std::size_t i) const { return log_.substr(starts_[i], starts_[i + 1] - starts_[i]); }

  std::string_view log_;
  std::vector<std::size_t> starts_;
};

}  // namespace

int main(int argc, char** argv) {
  std::size_t wanted = 1'000'000;
  std::size_t megabytes = 200;
  for (int i = 1; i + 1 < argc; i += 2) {
    if (std::strcmp(argv[i], "--messages") == 0) wanted = std::strtoull(argv[i + 1], nullptr, 10);
    if (std::strcmp(argv[i], "--megabytes") == 0) megabytes = std::strtoull(argv[i + 1], nullptr, 10);
  }

  // Records: a generated log, parsed, repeated up to the number wanted (a real one would be as
  // large; parsing it whole would only make the run longer).
  std::vector<parser::FixMessage> messages = parser::parse_messages(test_support::engine_log({.bytes = 20'000'000}));
  const std::size_t distinct = messages.size();
  messages.reserve(wanted);
  for (std::size_t i = 0; messages.size() < wanted; ++i) messages.push_back(messages[i % distinct]);
  messages.resize(wanted);
  std::printf("%zu parsed messages (%zu distinct)\n", messages.size(), distinct);

  // The records as the window holds a paste: rows with their types in a column beside them.
  {
    const logstore::MessageRows rows(std::move(messages));
    std::size_t found = 0;
    std::printf("  %-40s %10s %10s %9s\n", "query", "wall ms", "cpu ms", "matches");
    for (const char* text :
         {"35=D", "is:reject", "35=8 150=2", "rejected", "filled", "order:ALGO-20261215-000100-VWAP-SLICE"}) {
      const Timing t = time_search(text, rows, found);
      // The type is read off each row's MsgType column; the kind of message too, but for an
      // ExecutionReport, whose ExecType and OrdStatus decide: its record is read. Goal for both:
      // 50 ms.
      const bool has_goal = std::string_view(text) == "35=D" || std::string_view(text) == "is:reject";
      std::printf("  %-40s %10.1f %10.1f %9zu%s\n", text, t.wall, t.cpu, found,
                  has_goal ? (t.cpu <= 50.0 ? "  (goal 50 ms: met)" : "  (goal 50 ms: MISSED)") : "");
    }
  }

  // Bytes: a word over a large log, message by message, against one memmem over the whole.
  const std::string log = test_support::engine_log({.bytes = megabytes * 1'000'000});
  const BytesSource bytes(log);
  std::size_t found = 0;
  std::printf("%.0f MB log, %zu messages\n", static_cast<double>(log.size()) / 1e6, bytes.size());
  for (const char* word : {"\"no such word\"", "collar", "1352157882577", "filled"}) {
    const Timing word_time = time_search(word, bytes, found);
    std::string plain(word);
    std::erase(plain, '"');
    const Timing scan = best_of_three([&] {
      const void* volatile hit = memmem(log.data(), log.size(), plain.data(), plain.size());
      (void)hit;
    });
    const double gb = static_cast<double>(log.size()) / 1e9;
    std::printf("  word %s: wall %.1f ms, cpu %.1f ms (%.0f ms per GB; goal 1 s per GB: %s); memmem cpu %.1f ms\n",
                word, word_time.wall, word_time.cpu, word_time.cpu / gb,
                word_time.cpu / gb <= 1000.0 ? "met" : "MISSED", scan.cpu);
  }
  return 0;
}
