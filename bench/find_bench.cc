// The find language over large logs, as the find bar runs it and as a file index would.
//
// Prints, from one run on a generated FIX 4.4 log: "35=D" and "is:reject" over 1,000,000 parsed
// messages (goal: 50 ms each), bare words over the same messages (in their bytes and in their labels
// and value descriptions), an order's life (order:ID, two passes), a bare
// word over a large log's bytes, message by message, against a plain memmem of the same bytes;
// then, over an opened SOH log file of about 1 GB (its index built, as the window holds it), a word
// and "35=8 39=2" (OrdStatus, which the index does not keep), against the reference scan of the
// file, the fills the generator wrote, and the goal of 1 s per GB.
//
//   find_bench [--messages N] [--megabytes M] [--opened-megabytes M]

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
#include "engine_log_file.h"
#include "logstore/log_index.h"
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

// How often `needle` occurs in the file's bytes, read a block at a time.
std::size_t count_in_file(const std::string& path, std::string_view needle) {
  std::FILE* file = std::fopen(path.c_str(), "rb");
  if (file == nullptr) return 0;
  std::string block(4 << 20, '\0');
  std::size_t kept = 0;  // the end of the block before, which a needle may start in
  std::size_t found = 0;
  while (const std::size_t read = std::fread(block.data() + kept, 1, block.size() - kept, file)) {
    const std::string_view text(block.data(), kept + read);
    for (std::size_t at = text.find(needle); at != std::string_view::npos; at = text.find(needle, at + 1)) ++found;
    kept = std::min(needle.size() - 1, text.size());
    std::memmove(block.data(), text.data() + text.size() - kept, kept);
  }
  std::fclose(file);
  return found;
}

// A query over the opened log: its first run (the search's room fresh) and the best of three.
struct OpenedFind {
  Timing first;
  Timing best;
  std::size_t matches = 0;
};

OpenedFind time_opened_find(const char* text, const logstore::RowSource& rows) {
  const query::Query query = parsed(text);
  OpenedFind figures;
  const auto start = Clock::now();
  const double cpu_start = cpu_ms();
  figures.matches = query::find_matches(query, rows).size();
  figures.first = {ms_since(start), cpu_ms() - cpu_start};
  figures.best = time_search(text, rows, figures.matches);
  return figures;
}

// A word and a field the index does not keep over an opened SOH log file of about `megabytes`.
void opened_log_figures(std::size_t megabytes) {
  const std::string path = "/tmp/find_bench_" + std::to_string(::getpid()) + ".log";
  bench::write_log(path, megabytes * 1'000'000);
  const bench::ScanFigures scan = bench::timed_reference_scan(path);
  logstore::LogIndexOptions options;
  options.threads = 2;
  auto opened = logstore::LogIndex::open({path}, options);
  const std::shared_ptr<logstore::LogIndex> index = std::get<std::shared_ptr<logstore::LogIndex>>(opened);
  index->start();
  index->wait();
  const double bytes = static_cast<double>(index->growth().bytes_total);
  const double gb = bytes / 1e9;
  // Every fill the generator writes has one OrdStatus field "39=2", set off by SOH on both sides;
  // no other byte of its logs holds them.
  const std::size_t planted_fills = count_in_file(path, "\x01" "39=2\x01");
  std::printf("%.0f MB SOH log opened, %zu messages; reference scan (read, every SOH and \"8=FIX\") %.1f ms CPU\n",
              bytes / 1e6, index->size(), scan.cpu * 1e3);
  std::printf("  %-22s %9s %9s %9s %9s %9s %9s\n", "query", "1st wall", "1st cpu", "wall", "cpu", "cpu/scan",
              "matches");
  double word_cpu = 0;
  for (const char* text : {"\"no such word\"", "collar", "35=8 39=2", "39=2"}) {
    const OpenedFind find = time_opened_find(text, *index);
    const double per_gb = find.best.cpu / gb;
    std::printf("  %-22s %9.1f %9.1f %9.1f %9.1f %9.2f %9zu  %.0f ms CPU per GB (goal <= 1000: %s)", text,
                find.first.wall, find.first.cpu, find.best.wall, find.best.cpu, find.best.cpu / (scan.cpu * 1e3),
                find.matches, per_gb, per_gb <= 1000.0 ? "met" : "MISSED");
    const std::string_view query(text);
    if (query == "collar") word_cpu = find.best.cpu;
    if (query.find("39=2") != std::string_view::npos) {
      std::printf("; fills written %zu: %s; %.2f x the word's time", planted_fills,
                  find.matches == planted_fills ? "equal" : "DIFFERENT", find.best.cpu / word_cpu);
    }
    std::printf("\n");
  }
  // What "35=8 39=2" cost before its bytes were looked for: every ExecutionReport parsed.
  const auto start = Clock::now();
  const double cpu_start = cpu_ms();
  std::size_t parsed_fills = 0;
  std::string type;
  for (std::size_t i = 0; i < index->size(); ++i) {
    if (index->msg_type_view(i, type) != "8") continue;
    const std::shared_ptr<const parser::FixMessage> record = index->message(i);
    parsed_fills += std::any_of(record->fields.begin(), record->fields.end(),
                                [](const parser::FixField& f) { return f.tag == "39" && f.value == "2"; });
  }
  std::printf("  every ExecutionReport parsed instead: wall %.1f ms, cpu %.1f ms, %zu matches\n", ms_since(start),
              cpu_ms() - cpu_start, parsed_fills);
  std::remove(path.c_str());
}

}  // namespace

int main(int argc, char** argv) {
  std::size_t wanted = 1'000'000;
  std::size_t megabytes = 200;
  std::size_t opened_megabytes = 1000;
  for (int i = 1; i + 1 < argc; i += 2) {
    if (std::strcmp(argv[i], "--opened-megabytes") == 0) opened_megabytes = std::strtoull(argv[i + 1], nullptr, 10);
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
  opened_log_figures(opened_megabytes);
  return 0;
}
